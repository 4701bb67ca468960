// The page: the list of programs by group, and the chosen one running in the terminal with its
// source and its page beside it. Each run is a new instance of the program's WebAssembly module;
// its end shows the exit status and offers to run it again. The page's own text is in English and
// Turkish: the browser's language chooses, the language button switches.
'use strict';

const texts = {
    en: {
        title: 'Console exercises',
        intro: 'Thirty small console programs, each an exercise in elementary programming. Choose ' +
               'one: it runs here, in the terminal, as it would in a console window. Type your ' +
               'answers and press Enter; Backspace corrects, Ctrl-D at the start of a line ends the ' +
               'input, Ctrl-C stops the program.',
        language: 'Türkçe',
        languageLabel: 'Sayfayı Türkçe göster',
        reader: 'Screen reader mode',
        wayOut: 'While the program runs, every key but Escape goes to it: press Escape, then Tab or ' +
                'Shift-Tab, to leave the terminal. After it ends, Tab leaves it.',
        touch: 'On a touch screen, touch the terminal for the keyboard; the buttons under it stop the ' +
               'program (Ctrl-C), end its input (Ctrl-D) and run it again.',
        programs: 'Programs',
        back: '← All programs',
        stop: 'Stop',
        endOfInput: 'End of input',
        solution: 'Your solution',
        solutionHint: 'Write your own solution of this exercise here, in C: the page compiles C, not ' +
                      'C++, for the console library is not here. The browser keeps it for each ' +
                      'exercise; download it to build and check it with console-exercises too.',
        write: 'Write your own solution',
        empty: 'Back to an empty main',
        download: 'Download main.c',
        editorLabel: (name) => `Your solution of ${name}, main.c`,
        compile: (size) => `Compile here (downloads the compiler once, ${size} MB)`,
        compileAgain: 'Compile and run',
        loadingCompiler: (percent = 0) => `Loading the compiler… ${percent}%`,
        compiling: 'Compiling main.c…',
        compiled: 'main.c compiled: it runs in the terminal.',
        notCompiled: (status) => `main.c did not compile (status ${status}): the compiler says`,
        compilerFailed: (what) => `The compiler could not run: ${what}`,
        noPromises: 'This browser cannot run a program compiled here: it lacks WebAssembly\'s ' +
                    'JavaScript promise integration (Chromium 137 and Firefox 139 have it).',
        differences: 'Compiled here, a program is 32-bit WebAssembly: long is 32 bits, as int (long ' +
                     'long has 64), and there are no signals. Its input is the terminal, its ' +
                     'standard output is buffered by the line, as on a terminal, and it is stopped ' +
                     'when it computes for 5 seconds without waiting for input.',
        timeLimit: (name, seconds) => `${name} computed for ${seconds} s without waiting for input: stopped.`,
        check: (size) => (size ? `Check (downloads the compiler once, ${size} MB)` : 'Check'),
        checking: (done, runs) => `Checking main.c: ${done} of ${runs} runs done…`,
        checkedPassed: 'Checked: main.c passed every row that decides.',
        checkedFailed: 'Checked: main.c failed a row that decides; the report says why.',
        checkFailed: (what) => `The check could not run: ${what}`,
        reportLabel: 'The check\'s report, as console-exercises check writes it',
        notRun: {
            control: (name) => `Not run here: row ${name}, whose lines hold control characters, which ` +
                               'the page does not type.',
        },
        crashedRow: (name, what) => `Row ${name} crashed: ${what}`,
        emptyAsk: 'Replace your solution with an empty main?',
        source: 'Source',
        again: 'Run it again',
        groups: {records: 'Records and unions', arrays: 'Arrays', text: 'Text', arithmetic: 'Arithmetic'},
        loading: (name) => `${name} is starting.`,
        running: (name) => `${name} is running.`,
        stopped: (name) => `${name} was stopped (Ctrl-C, status 130).`,
        ended: (name, status) => `${name} ended with exit status ${status}.`,
        crashed: (name, what) => `${name} crashed: ${what}`,
        failed: (name, what) => `${name} could not run: ${what}`,
        fallback: 'This page is not written in Turkish yet; here it is in English.',
        noPage: 'This program has no page.',
        keep: 'Keep the site for offline use',
        keeping: 'Keeping the site for offline use…',
        kept: 'The site works offline in this browser.',
        notKept: 'This browser does not keep the site for offline use.',
        update: 'A new version of the site is ready.',
        reload: 'Reload',
    },
    tr: {
        title: 'Konsol alıştırmaları',
        intro: 'Her biri temel programlamada bir alıştırma olan otuz küçük konsol programı. Birini ' +
               'seçin: burada, terminalde, bir konsol penceresinde çalışacağı gibi çalışır. ' +
               'Cevaplarınızı yazıp Enter\'a basın; Backspace düzeltir, satır başında Ctrl-D girdiyi ' +
               'bitirir, Ctrl-C programı durdurur.',
        language: 'English',
        languageLabel: 'Show the page in English',
        reader: 'Ekran okuyucu kipi',
        wayOut: 'Program çalışırken Escape dışında her tuş ona gider: terminalden çıkmak için ' +
                'Escape\'e, sonra Tab\'a ya da Shift-Tab\'a basın. Program bitince Tab terminalden çıkar.',
        touch: 'Dokunmatik ekranda klavye için terminale dokunun; altındaki düğmeler programı durdurur ' +
               '(Ctrl-C), girdisini bitirir (Ctrl-D) ve yeniden çalıştırır.',
        programs: 'Programlar',
        back: '← Bütün programlar',
        stop: 'Durdur',
        endOfInput: 'Girdinin sonu',
        solution: 'Sizin çözümünüz',
        solutionHint: 'Bu alıştırmanın kendi çözümünüzü burada C ile yazın: sayfa C++\'ı değil C\'yi ' +
                      'derler, çünkü konsol kitaplığı burada yok. Tarayıcı her alıştırma için saklar; ' +
                      'console-exercises ile de derleyip denetlemek için indirin.',
        write: 'Kendi çözümünüzü yazın',
        empty: 'Boş bir main\'e dön',
        download: 'main.c\'yi indir',
        editorLabel: (name) => `${name} için çözümünüz, main.c`,
        compile: (size) => `Burada derle (derleyici bir kez iner, ${size} MB)`,
        compileAgain: 'Derle ve çalıştır',
        loadingCompiler: (percent = 0) => `Derleyici yükleniyor… %${percent}`,
        compiling: 'main.c derleniyor…',
        compiled: 'main.c derlendi: terminalde çalışıyor.',
        notCompiled: (status) => `main.c derlenemedi (çıkış durumu ${status}): derleyicinin dedikleri`,
        compilerFailed: (what) => `Derleyici çalıştırılamadı: ${what}`,
        noPromises: 'Bu tarayıcı burada derlenen bir programı çalıştıramaz: WebAssembly\'nin JavaScript ' +
                    'söz tümleşimi yok (Chromium 137 ve Firefox 139\'da var).',
        differences: 'Burada derlenen program 32 bitlik WebAssembly\'dir: long, int gibi 32 bittir (long ' +
                     'long 64 bit), sinyal yoktur. Girdisi terminaldir, standart çıktısı bir terminalde ' +
                     'olduğu gibi satır satır tamponlanır; girdi beklemeden 5 saniye hesaplarsa durdurulur.',
        timeLimit: (name, seconds) => `${name} girdi beklemeden ${seconds} saniye hesapladı: durduruldu.`,
        check: (size) => (size ? `Denetle (derleyici bir kez iner, ${size} MB)` : 'Denetle'),
        checking: (done, runs) => `main.c denetleniyor: ${runs} çalıştırmadan ${done} tanesi bitti…`,
        checkedPassed: 'Denetlendi: main.c karar veren her satırdan geçti.',
        checkedFailed: 'Denetlendi: main.c karar veren bir satırda kaldı; nedenini rapor söylüyor.',
        checkFailed: (what) => `Denetim çalıştırılamadı: ${what}`,
        reportLabel: 'Denetimin raporu, console-exercises check\'in yazdığı gibi',
        notRun: {
            control: (name) => `Burada çalıştırılmadı: ${name} satırı; satırlarında sayfanın yazmadığı ` +
                               'denetim karakterleri var.',
        },
        crashedRow: (name, what) => `${name} satırı çöktü: ${what}`,
        emptyAsk: 'Çözümünüz boş bir main ile değiştirilsin mi?',
        source: 'Kaynak kod',
        again: 'Yeniden çalıştır',
        groups: {records: 'Kayıtlar ve birlikler', arrays: 'Diziler', text: 'Metin', arithmetic: 'Aritmetik'},
        loading: (name) => `${name} başlatılıyor.`,
        running: (name) => `${name} çalışıyor.`,
        stopped: (name) => `${name} durduruldu (Ctrl-C, çıkış durumu 130).`,
        ended: (name, status) => `${name} bitti, çıkış durumu ${status}.`,
        crashed: (name, what) => `${name} çöktü: ${what}`,
        failed: (name, what) => `${name} çalıştırılamadı: ${what}`,
        fallback: 'Bu sayfa henüz Türkçe yazılmadı; İngilizcesi aşağıda.',
        noPage: 'Bu programın sayfası yok.',
        keep: 'Siteyi çevrim dışı kullanım için sakla',
        keeping: 'Site çevrim dışı kullanım için saklanıyor…',
        kept: 'Site bu tarayıcıda çevrim dışı çalışır.',
        notKept: 'Bu tarayıcı siteyi çevrim dışı kullanım için saklamıyor.',
        update: 'Sitenin yeni bir sürümü hazır.',
        reload: 'Yeniden yükle',
    },
};

function stored(key) {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;  // storage may be off
    }
}

function store(key, value) {
    try {
        localStorage.setItem(key, value);
    } catch {
        // remembered for this page only
    }
}

// The language the reader chose here before, or the first of the browser's that the page has.
let language = (() => {
    const chosen = stored('language');
    if (chosen && texts[chosen]) {
        return chosen;
    }
    for (const wanted of navigator.languages || [navigator.language || 'en']) {
        const code = wanted.toLowerCase().split('-')[0];
        if (texts[code]) {
            return code;
        }
    }
    return 'en';
})();
const say = () => texts[language];

const term = new Terminal({
    cols: 80,
    rows: 24,
    scrollback: 5000,
    fontFamily: 'monospace',
    fontSize: 15,
    theme: {background: '#1e1e1e', foreground: '#e8e8e8'},
});
const fit = new FitAddon.FitAddon();
term.loadAddon(fit);
const tty = new LineDiscipline(term);
const factories = new Map();  // program name -> its module factory, once its loader has run
const abouts = new Map();     // program name -> its source and pages
let current = null;           // the run in progress or the last one
let status = null;            // what the status line says: [key, ...arguments]
let runs = 0;                 // how many runs have started
let offline = null;           // what the offline note says: its key in the texts

// The program that the address names starts loading before the page is made, which takes a while.
const named = decodeURIComponent(location.hash.slice(1));
if (programs.some((p) => p.name === named)) {
    factoryOf(named);
}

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

function aboutOf(name) {
    if (!abouts.has(name)) {
        abouts.set(name, fetch(`programs/${name}.about.json`).then((r) => {
            if (!r.ok) {
                throw new Error(`programs/${name}.about.json: ${r.status}`);
            }
            return r.json();
        }));
    }
    return abouts.get(name);
}

function show(key, ...args) {
    status = [key, ...args];
    document.getElementById('status-text').textContent = say()[key](...args);
    // Stop and End of input while the program runs; Run it again always.
    const running = key === 'loading' || key === 'running';
    const active = document.activeElement;
    for (const id of ['stop', 'end-of-input']) {
        const button = document.getElementById(id);
        button.hidden = !running;
        if (button === active && !running) {
            document.getElementById('again').focus();  // not to the page's body
        }
    }
}

// The page's title: the program's name, when one is chosen.
function retitle() {
    document.title = current && !document.getElementById('runner').hidden
        ? `${current.name} · ${say().title}` : say().title;
}

// The program's source files, one shown at a time in the panel of its tab, and its page in the
// page's language. What is shown already stays, so that the keyboard's place in it stays too.
async function showAbout(name, file) {
    const files = document.getElementById('files');
    const code = document.getElementById('code');
    const article = document.getElementById('about');
    let about;
    try {
        about = await aboutOf(name);
    } catch (e) {
        code.firstChild.textContent = String(e);
        return;
    }
    if (!current || current.name !== name) {
        return;  // another program was chosen meanwhile
    }
    const chosen = about.source.find((s) => s.file === file) ||
                   about.source.find((s) => s.file === files.dataset.file && files.dataset.program === name) ||
                   about.source[0];
    if (files.dataset.program !== name) {
        const hadFocus = files.contains(document.activeElement);
        files.dataset.program = name;
        files.replaceChildren(...about.source.map((source, i) => {
            const tab = document.createElement('button');
            tab.type = 'button';
            tab.role = 'tab';
            tab.id = `file-${i}`;
            tab.setAttribute('aria-controls', 'code');
            tab.textContent = source.file;
            tab.addEventListener('click', () => showAbout(name, source.file));
            return tab;
        }));
        if (hadFocus && files.firstChild) {
            files.firstChild.focus();
        }
    }
    for (const tab of files.children) {
        const selected = chosen && tab.textContent === chosen.file;
        tab.setAttribute('aria-selected', String(selected));
        tab.tabIndex = selected ? 0 : -1;
        if (selected) {
            code.setAttribute('aria-labelledby', tab.id);
        }
    }
    const shownFile = chosen ? `${name}/${chosen.file}` : '';
    if (files.dataset.shown !== shownFile) {
        files.dataset.shown = shownFile;
        files.dataset.file = chosen ? chosen.file : '';
        code.firstChild.innerHTML = chosen ? chosen.html : '';
        code.scrollTop = 0;
    }

    if (article.dataset.shown === `${name}/${language}`) {
        return;
    }
    const hadFocus = article.contains(document.activeElement) && document.activeElement !== article;
    article.dataset.shown = `${name}/${language}`;
    const page = about.page[language];
    article.replaceChildren();
    if (hadFocus) {
        article.focus();
    }
    if (!page) {
        article.textContent = say().noPage;
        return;
    }
    if (page.fallback) {
        const note = document.createElement('p');
        note.className = 'note';
        note.textContent = say().fallback;
        article.appendChild(note);
    }
    const body = document.createElement('div');
    body.lang = page.fallback ? 'en' : language;
    body.innerHTML = page.html;
    article.appendChild(body);
    for (const link of body.querySelectorAll('a[data-source]')) {
        link.addEventListener('click', (event) => {
            event.preventDefault();
            showAbout(name, link.dataset.source);
            document.getElementById('source').scrollIntoView({block: 'nearest'});
        });
    }
}

// The learner's own solution of the exercise shown, in the editor, which loads when first opened.
// It starts as `console-exercises start` starts one, and the browser keeps it for each exercise.
let editor = null;     // the editor, once loaded
let editorFor = null;  // the exercise whose solution it holds

// In C, which the page compiles: the console library is not there for WebAssembly's wasi.
function emptySolution(name) {
    const entry = programs.find((p) => p.name === name);
    return `/* ${name}: ${entry.what}\n   The exercise is ${name}.md. Compile it here, or check it with\n` +
           `       console-exercises check ${name} main.c */\n#include <stdio.h>\n\nint main(void)\n{\n}\n`;
}

function solutionOf(name) {
    return stored(`solution:${name}`) || emptySolution(name);
}

async function openEditor() {
    const name = current.name;
    const {editor: make} = await import('./editor/editor.js');
    if (!editor) {
        editor = make(document.getElementById('editor'), solutionOf(name), say().editorLabel(name),
                      (text) => editorFor && store(`solution:${editorFor}`, text));
        editorFor = name;
    }
    showEditor(name);
    editor.view.focus();
}

// The editor, if open, holds the solution of `name`.
function showEditor(name) {
    const open = editor !== null;
    document.getElementById('write').parentElement.hidden = open;
    document.getElementById('editor').hidden = !open;
    document.getElementById('editor-controls').hidden = !open;
    document.getElementById('differences').hidden = !open;
    if (open && editorFor !== name) {
        showMessages('');
        compileStatus(null);
        showReport(null);
        editorFor = null;  // what replaces the text is not a change to keep
        editor.set(solutionOf(name), say().editorLabel(name));
        editorFor = name;
    }
}

document.getElementById('write').addEventListener('click', () => {
    const button = document.getElementById('write');
    openEditor().catch((e) => {
        button.parentElement.hidden = false;
        button.textContent = `${say().write}: ${e}`;
    });
});
document.getElementById('empty').addEventListener('click', () => {
    if (editor && confirm(say().emptyAsk)) {
        editor.set(emptySolution(editorFor), say().editorLabel(editorFor));
        editor.view.focus();
    }
});
document.getElementById('download').addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([editor.text], {type: 'text/x-csrc'}));
    link.download = 'main.c';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

// "Compile here": the learner's main.c compiled in the tab by clang and lld for wasm32-wasi, in a
// worker that loads the compiler on the first compile only (its files then kept in a cache of their
// own) and keeps it for the next; the program then runs on the terminal. The compiler's messages
// are shown as it writes them, each place in main.c a link to that line in the editor.
let compilerWorker = null;
let compileState = null;  // what the compile's status says: [key, ...arguments]
const timeLimit = {seconds: 5};  // of computing without waiting for input, before a program is stopped

function compileLabel() {
    return compilerWorker ? say().compileAgain : say().compile(Math.round(compiler.bytes / 1e6));
}

function checkLabel() {
    return say().check(compilerWorker ? null : Math.round(compiler.bytes / 1e6));
}

function compileStatus(key, ...args) {
    compileState = key ? [key, ...args] : null;
    const line = document.getElementById('compile-status');
    const text = key ? say()[key] : '';
    line.textContent = typeof text === 'function' ? text(...args) : text;
}

function showMessages(text) {
    const messages = document.getElementById('compile-messages');
    messages.hidden = text === '';
    messages.replaceChildren();
    // main.c:LINE:COLUMN, where the compiler names a place in the learner's file.
    const place = /main\.c:(\d+):(\d+)/g;
    let at = 0;
    for (const match of text.matchAll(place)) {
        messages.append(text.slice(at, match.index));
        const link = document.createElement('a');
        link.href = '#editor';
        link.textContent = match[0];
        link.addEventListener('click', (event) => {
            event.preventDefault();
            editor.select(Number(match[1]), Number(match[2]));
        });
        messages.append(link);
        at = match.index + match[0].length;
    }
    messages.append(text.slice(at));
}

function compileSource(source) {
    return new Promise((resolve, reject) => {
        compilerWorker.onmessage = ({data}) => {
            if (data.loading !== undefined) {
                compileStatus('loadingCompiler', data.loading);
            } else if (data.loaded) {
                compileStatus('compiling');
                document.getElementById('compile').textContent = compileLabel();
                document.getElementById('check').textContent = checkLabel();
            } else if (data.failed) {
                reject(new Error(data.failed));
            } else {
                resolve(data);
            }
        };
        compilerWorker.onerror = (event) => {
            event.preventDefault();
            reject(new Error(event.message || 'compile.js did not load'));
        };
        compilerWorker.postMessage({source, version: compiler.version});
    });
}

// Compiles the editor's main.c: its program's WebAssembly module, or null where it did not
// compile (the page says why).
async function compileCurrent() {
    if (typeof WebAssembly.Suspending !== 'function' || typeof WebAssembly.promising !== 'function') {
        compileStatus('noPromises');
        return null;
    }
    keepForOffline();
    showMessages('');
    compileStatus(compilerWorker ? 'compiling' : 'loadingCompiler');
    if (!compilerWorker) {
        compilerWorker = new Worker('compile.js', {type: 'module'});
    }
    try {
        const result = await compileSource(editor.text);
        showMessages(result.messages);
        if (!result.wasm) {
            compileStatus('notCompiled', result.status);
            return null;
        }
        return await WebAssembly.compile(result.wasm);
    } catch (e) {
        compilerWorker.terminate();
        compilerWorker = null;
        compileStatus('compilerFailed', e.message);
        return null;
    }
}

// The buttons of the editor that compile, off while a compile or a check is under way.
function busy(on) {
    for (const id of ['compile', 'check']) {
        document.getElementById(id).disabled = on;
    }
    document.getElementById('compile').textContent = compileLabel();
    document.getElementById('check').textContent = checkLabel();
}

// Whether the learner is still at `exercise`'s program, not gone to another or back to the list.
function stillAt(exercise) {
    return current && current.name === exercise && editorFor === exercise &&
           !document.getElementById('runner').hidden;
}

async function compileHere() {
    const exercise = editorFor;
    busy(true);
    try {
        const module = await compileCurrent();
        if (module) {
            compileStatus('compiled');
            if (stillAt(exercise)) {
                runOwn(exercise, module);
            }
        }
    } finally {
        busy(false);
    }
}
document.getElementById('compile').addEventListener('click', compileHere);

// "Check": main.c compiled, then checked against the exercise's rows as console-exercises check
// checks it (check.js, loaded on the first check), and its report shown as the command writes it.
let checker = null;
let reportShown = null;  // what the report says: the check's answer, for the language's notes
let lastCheck = null;    // the last check's answer, for the browser tests

function loadChecker() {
    if (!checker) {
        checker = new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = 'check.js';
            script.onload = () => resolve(pageCheck);
            script.onerror = () => reject(new Error('cannot load check.js'));
            document.head.appendChild(script);
        });
        checker.catch(() => {
            checker = null;
        });
    }
    return checker;
}

function showReport(answer) {
    reportShown = answer;
    const report = document.getElementById('check-report');
    const notes = document.getElementById('check-notes');
    report.hidden = !answer;
    notes.hidden = !answer;
    report.textContent = answer ? answer.text : '';
    report.setAttribute('aria-label', say().reportLabel);
    notes.replaceChildren(...(answer ? [
        ...answer.skipped.map((s) => say().notRun[s.why](s.name)),
        ...answer.crashes.map((c) => say().crashedRow(c.name, c.what)),
    ] : []).map((text) => {
        const item = document.createElement('li');
        item.textContent = text;
        return item;
    }));
    notes.hidden = notes.children.length === 0;
}

async function checkHere() {
    const exercise = editorFor;
    showReport(null);
    busy(true);
    try {
        const [module, check] = await Promise.all([compileCurrent(), loadChecker().catch((e) => e)]);
        if (!module || !stillAt(exercise)) {
            return;
        }
        if (check instanceof Error) {
            compileStatus('checkFailed', check.message);
            return;
        }
        const answer = await check.check(module, exercise, language,
                                         (done, rows) => compileStatus('checking', done, rows));
        lastCheck = answer;
        if (editorFor === exercise) {
            compileStatus(answer.report.passed ? 'checkedPassed' : 'checkedFailed');
            showReport(answer);
        }
    } catch (e) {
        compileStatus('checkFailed', String(e && e.message || e));
    } finally {
        busy(false);
    }
}
document.getElementById('check').addEventListener('click', checkHere);

// A run of the learner's compiled program: a fresh worker (run.js) on the page's terminal, ended
// (the worker terminated) by Ctrl-C, Stop, another run, or computing too long without a read.
function runOwn(name, module) {
    if (current) {
        current.stop();
    }
    const label = 'main.c';
    const worker = new Worker('run.js');
    const thisRun = {name, own: true, ended: false, status: null, again: () => runOwn(name, module)};
    current = thisRun;
    let waiting = false;
    let busySince = performance.now();
    const end = (code, key, ...args) => {
        if (thisRun.ended) {
            return;
        }
        thisRun.ended = true;
        thisRun.status = code;
        worker.terminate();
        clearInterval(timer);
        if (current === thisRun) {
            tty.detach();
            show(key, label, ...args);
        }
    };
    thisRun.stop = () => end(130, 'stopped');
    const timer = setInterval(() => {
        if (!waiting && performance.now() - busySince > timeLimit.seconds * 1000) {
            end(124, 'timeLimit', timeLimit.seconds);
        }
    }, 100);
    tty.reset(thisRun);
    show('running', label);
    runs++;
    term.focus();
    document.getElementById('run').scrollIntoView({block: 'start'});
    worker.onmessage = ({data}) => {
        if (thisRun.ended) {
            return;
        }
        if (data.write) {
            tty.write(data.write, data.error);
        } else if (data.read) {
            waiting = true;
            tty.read(data.read, (bytes) => {
                waiting = false;
                busySince = performance.now();
                worker.postMessage({input: bytes});
            });
        } else if (data.mode) {
            tty.mode(data.mode.lflag, data.mode.flush);
        } else if (data.exit !== undefined) {
            end(data.exit, 'ended', data.exit);
        } else if (data.crash) {
            end(-1, 'crashed', data.crash);
        }
    };
    worker.onerror = (event) => {
        event.preventDefault();
        end(-1, 'failed', event.message);
    };
    worker.postMessage({wasm: module, name: 'main'});
}

// The file tabs with the arrow keys, Home and End: the tab reached is shown.
document.getElementById('files').addEventListener('keydown', (event) => {
    const tabs = Array.from(event.currentTarget.children);
    const at = tabs.indexOf(document.activeElement);
    const to = {ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1}[event.key];
    if (at < 0 || to === undefined) {
        return;
    }
    event.preventDefault();
    const tab = tabs[(to + tabs.length) % tabs.length];
    tab.focus();
    tab.click();
});

async function run(name) {
    const entry = programs.find((p) => p.name === name);
    if (!entry) {
        return;
    }
    const loading = factoryOf(name);  // first, so that it loads while the page makes room for it
    if (current) {
        current.stop();
    }
    const thisRun = {name, ended: false, status: null};
    current = thisRun;
    const end = (code, key, ...args) => {
        if (thisRun.ended) {
            return;
        }
        thisRun.ended = true;
        thisRun.status = code;
        if (current === thisRun) {
            tty.detach();
            show(key, name, ...args);
        }
    };
    thisRun.stop = () => end(130, 'stopped');

    document.getElementById('title').textContent = name;
    document.getElementById('what').textContent = entry.what;
    const runner = document.getElementById('runner');
    runner.hidden = false;
    retitle();
    showEditor(name);
    fit.fit();
    show('loading', name);
    // Keys typed from here on, while the program loads, wait for it in the line being edited.
    tty.reset(thisRun);
    term.focus();
    runner.scrollIntoView({block: 'start'});

    // The program sees the terminal only while this run is the page's.
    const terminal = {
        read: (size, done) => current === thisRun && !thisRun.ended && tty.read(size, done),
        readKey: (done) => current === thisRun && !thisRun.ended && tty.readKey(done),
        write: (bytes, error) => current === thisRun && !thisRun.ended && tty.write(bytes, error),
        typedAhead: () => current === thisRun && !thisRun.ended && tty.typedAhead(),
        discard: () => current === thisRun && tty.discard(),
    };
    try {
        const factory = await loading;
        if (current !== thisRun) {
            return;
        }
        show('running', name);
        runs++;
        await factory({
            terminal,
            programName: name,
            locateFile: (file) => `programs/${file}`,
            onExit: (code) => end(code, 'ended', code),
            onAbort: (what) => end(-1, 'crashed', what),
            print: (text) => console.log(text),
            printErr: (text) => console.error(text),
        });
        // The source and the page once the program's prompt has been painted.
        requestAnimationFrame(() => setTimeout(() => showAbout(name)));
        afterPrompt(keepForOffline);
    } catch (e) {
        if (!(e && e.name === 'ExitStatus')) {
            end(-1, 'failed', String(e));
        }
        showAbout(name);
        afterPrompt(keepForOffline);
    }
}

// Runs `callback` once the page has shown the program's first prompt and has nothing else to do.
function afterPrompt(callback) {
    const later = window.requestIdleCallback || ((f) => setTimeout(f, 1000));
    requestAnimationFrame(() => later(callback));
}

function list() {
    const nav = document.getElementById('programs');
    nav.replaceChildren();
    for (const [group, title] of Object.entries(say().groups)) {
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
            // The list's `code` spans, as code.
            entry.what.split('`').forEach((part, i) => {
                const node = document.createElement(i % 2 ? 'code' : 'span');
                node.textContent = part;
                what.appendChild(node);
            });
            item.appendChild(what);
            items.appendChild(item);
        }
        section.appendChild(items);
        nav.appendChild(section);
    }
}

// The page's own text in the current language.
function translate() {
    document.documentElement.lang = language;
    retitle();
    document.getElementById('programs').setAttribute('aria-label', say().programs);
    for (const node of document.querySelectorAll('[data-text]')) {
        node.textContent = say()[node.dataset.text];
    }
    const button = document.getElementById('language');
    button.textContent = say().language;
    button.lang = language === 'en' ? 'tr' : 'en';
    button.setAttribute('aria-label', say().languageLabel);
    document.getElementById('offline').textContent = say().keep;
    if (offline) {
        document.getElementById('offline-note').textContent = say()[offline];
    }
    list();
    if (status) {
        show(...status);
    }
    if (current) {
        showAbout(current.name);
    }
    if (editor) {
        editor.view.contentDOM.setAttribute('aria-label', say().editorLabel(editorFor));
    }
    document.getElementById('compile').textContent = compileLabel();
    document.getElementById('check').textContent = checkLabel();
    if (reportShown) {
        showReport(reportShown);
    }
    if (compileState) {
        compileStatus(...compileState);
    }
}

function fromAddress() {
    const name = decodeURIComponent(location.hash.slice(1));
    if (programs.some((p) => p.name === name)) {
        run(name);
    } else if (current) {
        leave();
    }
}

// Back to the list: the program stops, and the keyboard is at its name in the list.
function leave() {
    const runner = document.getElementById('runner');
    if (runner.hidden) {
        return;
    }
    current.stop();
    runner.hidden = true;
    retitle();
    const link = document.querySelector(`#programs a[href="#${current.name}"]`);
    if (link) {
        link.focus();
    }
}

// Keys in the terminal: all of them are the program's while it runs, but Escape, the way out,
// which never reaches the program, and Tab or Shift-Tab right after it, which leave the terminal;
// a modifier pressed alone in between changes nothing. Once nothing runs, Tab and Shift-Tab leave
// it as anywhere else.
let escaped = false;
term.attachCustomKeyEventHandler((event) => {
    if (event.type !== 'keydown' || ['Shift', 'Control', 'Alt', 'Meta'].includes(event.key)) {
        return true;
    }
    if (event.key === 'Tab' && (escaped || !tty.program)) {
        escaped = false;
        return false;  // the browser moves the focus
    }
    escaped = event.key === 'Escape' && tty.program !== null;
    return !escaped;
});

translate();
term.open(document.getElementById('terminal'));
new ResizeObserver(() => {
    if (!document.getElementById('runner').hidden) {
        fit.fit();
    }
}).observe(document.getElementById('terminal'));
document.getElementById('again').addEventListener('click', () => current && (current.again ? current.again() : run(current.name)));
document.getElementById('stop').addEventListener('click', () => tty.interrupt());
document.getElementById('end-of-input').addEventListener('click', () => tty.endOfInput());
if (matchMedia('(any-pointer: coarse)').matches) {
    document.getElementById('touch-hint').hidden = false;
}
document.getElementById('language').addEventListener('click', () => {
    language = language === 'en' ? 'tr' : 'en';
    store('language', language);
    translate();
});
const reader = document.getElementById('reader');
reader.checked = stored('reader') === 'on';
term.options.screenReaderMode = reader.checked;
reader.addEventListener('change', () => {
    term.options.screenReaderMode = reader.checked;
    store('reader', reader.checked ? 'on' : 'off');
});
window.addEventListener('hashchange', fromAddress);
fromAddress();

// Once opened, the site works offline: the service worker keeps this build's files. It fetches
// them all, so it starts only when the learner asks for it, once the first program is running, or
// after the list has been open for a while with nothing to do: the first visit fetches what it shows
// first. A site kept before is checked for a new build at once; when one has taken over, the learner
// is told to reload.
const offlineButton = document.getElementById('offline');
const keptBefore = 'serviceWorker' in navigator && navigator.serviceWorker.controller !== null;
let kept = false;
function showOffline(key) {
    offline = key;
    offlineButton.hidden = key !== 'keep';
    const note = document.getElementById('offline-note');
    note.hidden = key === 'keep';
    note.textContent = say()[key];
}
function keepForOffline() {
    if (kept || !('serviceWorker' in navigator)) {
        return;
    }
    kept = true;
    showOffline('keeping');
    navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready)
        .then(() => showOffline('kept'), () => showOffline('notKept'));
}
if (!('serviceWorker' in navigator)) {
    offlineButton.hidden = true;
} else {
    showOffline('keep');
    offlineButton.addEventListener('click', keepForOffline);
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (keptBefore) {
            document.getElementById('update').hidden = false;
        }
    });
    if (keptBefore) {
        keepForOffline();
    }
}
document.getElementById('reload').addEventListener('click', () => location.reload());
const idleAfter = 30000;  // milliseconds on the list before the site is kept in the background
window.addEventListener('load', () => setTimeout(() => {
    const later = window.requestIdleCallback || ((callback) => setTimeout(callback, 0));
    later(keepForOffline);
}, idleAfter));

// For the browser tests.
window.site = {
    term, tty, run, fit,
    current: () => current,
    solution: () => editor && editor.text,
    editor: () => editor,
    timeLimit,
    lastCheck: () => lastCheck,
    get runs() {
        return runs;
    },
};
