// The page: the list of programs by group, and the chosen one running in the terminal. Each run
// is a new instance of the program's WebAssembly module; its end shows the exit status and offers
// to run it again.
'use strict';

const groups = [
    ['records', 'Records and unions'],
    ['arrays', 'Arrays'],
    ['text', 'Text'],
    ['arithmetic', 'Arithmetic'],
];

const term = new Terminal({
    cols: 100,
    rows: 30,
    scrollback: 5000,
    fontFamily: 'monospace',
    fontSize: 15,
    theme: {background: '#1e1e1e', foreground: '#e8e8e8'},
});
const tty = new LineDiscipline(term);
const factories = new Map();  // program name -> its module factory, once its loader has run
let current = null;           // the run in progress or the last one

// Loads a program's loader once, for its factory.
function factoryOf(name) {
    if (!factories.has(name)) {
        factories.set(name, new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = `programs/${name}.js`;
            script.onload = () => resolve(window['program_' + name.replace(/-/g, '_')]);
            script.onerror = () => reject(new Error(`cannot load programs/${name}.js`));
            document.head.appendChild(script);
        }));
    }
    return factories.get(name);
}

function show(text, ended) {
    document.getElementById('status-text').textContent = text;
    document.getElementById('again').hidden = !ended;
}

async function run(name) {
    const entry = programs.find((p) => p.name === name);
    if (!entry) {
        return;
    }
    if (current) {
        current.stop();
    }
    const thisRun = {name, ended: false, status: null};
    current = thisRun;
    const end = (status, text) => {
        if (thisRun.ended) {
            return;
        }
        thisRun.ended = true;
        thisRun.status = status;
        if (current === thisRun) {
            tty.detach();
            show(text, true);
        }
    };
    thisRun.stop = () => end(130, `${name} was stopped (Ctrl-C, status 130).`);

    document.getElementById('title').textContent = name;
    document.getElementById('what').textContent = entry.what;
    document.getElementById('runner').hidden = false;
    show(`${name} is running.`, false);
    term.reset();
    tty.reset(thisRun);
    term.focus();

    // The program sees the terminal only while this run is the page's.
    const terminal = {
        read: (size, done) => current === thisRun && !thisRun.ended && tty.read(size, done),
        readKey: (done) => current === thisRun && !thisRun.ended && tty.readKey(done),
        write: (bytes, error) => current === thisRun && !thisRun.ended && tty.write(bytes, error),
        typedAhead: () => current === thisRun && !thisRun.ended && tty.typedAhead(),
        discard: () => current === thisRun && tty.discard(),
    };
    try {
        const factory = await factoryOf(name);
        await factory({
            terminal,
            programName: name,
            locateFile: (file) => `programs/${file}`,
            onExit: (status) => end(status, `${name} ended with exit status ${status}.`),
            onAbort: (what) => end(-1, `${name} crashed: ${what}`),
            print: (text) => console.log(text),
            printErr: (text) => console.error(text),
        });
    } catch (e) {
        if (!(e && e.name === 'ExitStatus')) {
            end(-1, `${name} could not run: ${e}`);
        }
    }
}

function list() {
    const nav = document.getElementById('programs');
    for (const [group, title] of groups) {
        const section = document.createElement('section');
        const heading = document.createElement('h2');
        heading.textContent = title;
        section.appendChild(heading);
        const items = document.createElement('ul');
        for (const entry of programs.filter((p) => p.group === group)) {
            const item = document.createElement('li');
            const link = document.createElement('a');
            link.href = `#${entry.name}`;
            // The program already in the address starts again too.
            link.addEventListener('click', () => {
                if (location.hash === link.hash) {
                    run(entry.name);
                }
            });
            link.className = 'program';
            link.textContent = entry.name;
            item.appendChild(link);
            const what = document.createElement('span');
            what.className = 'what';
            // The table's `code` spans, as code.
            entry.what.split('`').forEach((part, i) => {
                const node = document.createElement(i % 2 ? 'code' : 'span');
                node.textContent = part;
                what.appendChild(node);
            });
            item.appendChild(what);
            if (entry.doc) {
                const doc = document.createElement('a');
                doc.href = entry.doc;
                doc.className = 'doc';
                doc.textContent = 'about';
                doc.addEventListener('click', (event) => {
                    event.preventDefault();
                    showDoc(entry);
                });
                item.appendChild(doc);
            }
            items.appendChild(item);
        }
        section.appendChild(items);
        nav.appendChild(section);
    }
}

// A program's page, as the text it is: served as Markdown, it would show in the browser without
// its characters decoded as UTF-8.
async function showDoc(entry) {
    const panel = document.getElementById('doc');
    const text = panel.querySelector('pre');
    try {
        const response = await fetch(entry.doc);
        text.textContent = response.ok ? await response.text() : `${entry.doc}: ${response.status}`;
    } catch (e) {
        text.textContent = `${entry.doc}: ${e}`;
    }
    panel.hidden = false;
    panel.scrollIntoView();
}

function fromAddress() {
    const name = decodeURIComponent(location.hash.slice(1));
    if (programs.some((p) => p.name === name)) {
        run(name);
    }
}

list();
term.open(document.getElementById('terminal'));
document.getElementById('close-doc').addEventListener('click', () => {
    document.getElementById('doc').hidden = true;
});
document.getElementById('again').addEventListener('click', () => current && run(current.name));
window.addEventListener('hashchange', fromAddress);
fromAddress();

// For the browser tests.
window.site = {term, tty, run, current: () => current};
