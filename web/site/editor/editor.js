// The editor of a learner's own solution: CodeMirror with C and C++ highlighting, loaded only when
// the learner opens it. Tab is left to the browser, so that the keyboard can always leave it.
import {EditorView, basicSetup} from 'codemirror';
import {cpp} from '@codemirror/lang-cpp';
import {EditorState} from '@codemirror/state';

// An editor in `parent` holding `text`; changed(text) is called on every change.
export function editor(parent, text, label, changed) {
    const extensions = [
        basicSetup,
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
        // Another text in place of the one there, as a change of its own.
        set(next, label) {
            view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: next}});
            view.contentDOM.setAttribute('aria-label', label);
        },
    };
}
