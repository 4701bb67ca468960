// The editor of a learner's own solution: CodeMirror with C and C++ highlighting, loaded only when
// the learner opens it. Tab is left to the browser, so that the keyboard can always leave it.
import {EditorView, basicSetup} from 'codemirror';
import {cpp} from '@codemirror/lang-cpp';
import {EditorState} from '@codemirror/state';
import {HighlightStyle, defaultHighlightStyle, syntaxHighlighting} from '@codemirror/language';

// The editor's own colours, but darker ones for an included header's name (and escapes) and for
// type names, whose orange and green are too light to read (WCAG's 4.5:1) on white, or on the
// tint of the line the cursor is on.
const darker = {'#e40': '#a33a00', '#085': '#006644'};
const highlighting = HighlightStyle.define(defaultHighlightStyle.specs.map((rule) =>
    (darker[rule.color] ? {...rule, color: darker[rule.color]} : rule)));

// An editor in `parent` holding `text`; changed(text) is called on every change.
export function editor(parent, text, label, changed) {
    const extensions = [
        basicSetup,
        syntaxHighlighting(highlighting),
        cpp(),
        // Long lines wrap and the editor grows with its text: nothing in it scrolls on its own.
        EditorView.lineWrapping,
        EditorView.contentAttributes.of({'aria-label': label}),
        EditorView.updateListener.of((update) => {
            if (update.docChanged) {
                changed(update.state.doc.toString());
            }
        }),
    ];
    const view = new EditorView({parent, state: EditorState.create({doc: text, extensions})});
    return {
        view,
        get text() {
            return view.state.doc.toString();
        },
        // The cursor to a place in the text, its line brought into view: from the compiler's messages.
        select(line, column) {
            const {doc} = view.state;
            const at = doc.line(Math.min(Math.max(line, 1), doc.lines));
            const head = Math.min(at.from + Math.max(column - 1, 0), at.to);
            view.dispatch({selection: {anchor: head}, scrollIntoView: true});
            view.focus();
        },
        // Another text in place of the one there, as a change of its own.
        set(next, label) {
            view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: next}});
            view.contentDOM.setAttribute('aria-label', label);
        },
    };
}
