// The web page in a real browser: every row of the data file that console-exercises checks with,
// typed into the page's terminal in headless Chromium or Firefox ESR, and the line editing, the key
// wait, type-ahead, Ctrl-C and the page itself on their own.
//
// A row gives the screen a person sees before each line or key typed, and at the end: each line is
// typed when the program waits for it and entered with Enter (a line without a line break is typed
// and left for the end of input after it), the end of input is Ctrl-D, a key one key; before each
// step, and at the end, the terminal must show the row's screen, and the program must end with the
// row's status.
//
// A learner's C solutions (solutions/) are typed into the page's editor, compiled there and run
// through the same rows, and each row's verdict compared with what console-exercises check gives
// for the same file.
//
// usage: node browser_test.js --site DIR --source DIR --rows FILE --modules DIR --command PATH
//                             (--chromium PATH | --firefox PATH)
//                             [--screenshot FILE] [--only REGEX (of the rows' program/name)]
//                             [--cases REGEX (of the other cases' names)]
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const required of ['site', 'source', 'rows', 'modules', 'command', options.firefox ? 'firefox' : 'chromium']) {
    if (!options[required]) {
        console.error(`browser_test.js: --${required} is missing`);
        process.exit(2);
    }
}
const puppeteer = require(path.resolve(options.modules, 'puppeteer-core'));

const wait_limit = 10000;  // for any one step of a program, in milliseconds
const compile_limit = 120000;  // for a compile in the page, the compiler's download included

// The site, served on localhost as by any static host.
function serve(root) {
    const types = {
        '.html': 'text/html; charset=utf-8',
        '.js': 'text/javascript; charset=utf-8',
        '.css': 'text/css',
        '.wasm': 'application/wasm',
        '.json': 'application/json',
        '.svg': 'image/svg+xml',
        '.webmanifest': 'application/manifest+json',
    };
    const server = http.createServer((request, response) => {
        if (server.offline) {
            request.socket.destroy();  // as a network that has gone
            return;
        }
        let file = path.join(root, decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
        if (file.endsWith(path.sep)) {
            file += 'index.html';
        }
        if (!file.startsWith(root)) {
            response.writeHead(403).end();
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                server.missing.push(request.url);
                response.writeHead(404).end();
                return;
            }
            // As a static host: the browser may keep each file for ten minutes without asking.
            response.writeHead(200, {'content-type': types[path.extname(file)] || 'application/octet-stream',
                                     'cache-control': 'max-age=600'});
            response.end(data);
            server.served.push({url: request.url, bytes: data.length});
        });
    });
    server.offline = false;
    server.missing = [];
    server.served = [];
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function ctrl(page, key) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
}

// Starts `program` on the page and returns once it waits for keys or has ended.
async function start(page, program) {
    await page.evaluate((name) => {
        window.testRun = null;
        site.run(name);
    }, program);
    return settle(page, 0);
}

// Runs the learner's compiled program again and returns once it waits for keys or has ended.
async function again(page) {
    await page.evaluate(() => site.current().again());
    return settle(page, 0);
}

// What the program does now, once the terminal has shown all it was given.
function state(page) {
    return page.evaluate(async () => {
        await site.tty.idle();
        const run = site.current();
        return {
            waiting: site.tty.waiting,
            waits: site.tty.waits,
            ended: run ? run.ended : false,
            status: run ? run.status : null,
            transcript: site.tty.transcript,
        };
    });
}

// Waits until the program has waited more than `waits` times, or has ended.
async function settle(page, waits) {
    const deadline = Date.now() + wait_limit;
    for (;;) {
        const now = await state(page);
        if (now.ended || (now.waiting && now.waits > waits)) {
            return now;
        }
        if (Date.now() > deadline) {
            throw new Error('the program neither waits for keys nor ends');
        }
        await new Promise((resolve) => setTimeout(resolve, 5));
    }
}

// The terminal's text: its lines, blanks at their ends dropped, empty lines at the end too; and,
// with `cursor`, where the cursor stands, which shows whether the last line was ended.
const screenText = `(term, cursor) => {
    const buffer = term.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; i++) {
        const line = buffer.getLine(i);
        const text = line.translateToString(true).replace(/ +$/, '');
        if (line.isWrapped && lines.length > 0) {
            lines[lines.length - 1] += text;
        } else {
            lines.push(text);
        }
    }
    while (lines.length > 0 && lines[lines.length - 1] === '') {
        lines.pop();
    }
    const text = lines.join('\\n');
    if (!cursor) {
        return text;
    }
    return text + '\\n[cursor on line ' + (buffer.baseY + buffer.cursorY + 1) + ', column ' +
           (buffer.cursorX + 1) + ']';
}`;

function screen(page, cursor = false) {
    return page.evaluate(`(${screenText})(site.term, ${cursor})`);
}

// How `stream` (bytes) shows on a fresh terminal of the page's size, the cursor's place with it.
function shown(page, stream) {
    return page.evaluate(async (data, text) => {
        const view = new Terminal({cols: site.term.cols, rows: site.term.rows, scrollback: 5000});
        const box = document.createElement('div');
        box.style.position = 'absolute';
        box.style.left = '-10000px';
        document.body.appendChild(box);
        view.open(box);
        await new Promise((resolve) => view.write(Uint8Array.from(data), resolve));
        const result = eval(text)(view, true);
        view.dispose();
        box.remove();
        return result;
    }, Array.from(stream), screenText);
}

// The rows of the data file that the command checks with (its "rows" array): each gives the
// screen a person sees before each line or key it types, and at the end. Only this loader knows
// the file's place and form.
function loadRows(file) {
    return JSON.parse(fs.readFileSync(file, 'utf8')).rows.map((row) => ({...row, test: `${row.program}/${row.name}`}));
}

// The terminal's text up to the cursor's line, blanks at the ends of lines dropped: a screen as the
// rows give it, which ends with a line break where the cursor stands at the start of a line.
const cursorText = `(term) => {
    const buffer = term.buffer.active;
    const end = buffer.baseY + buffer.cursorY;
    const lines = [];
    for (let i = 0; i <= end; i++) {
        const line = buffer.getLine(i);
        const text = line.translateToString(true);
        if (line.isWrapped && lines.length > 0) {
            lines[lines.length - 1] += text;
        } else {
            lines.push(text);
        }
    }
    return lines.map((l) => l.replace(/ +$/, '')).join('\\n');
}`;

// A row's screen as the terminal shows it: a NUL shows as nothing, a Tab moves to the next eighth
// column, and the blanks at the end of a line are not seen.
function blanksDropped(text) {
    return text.replace(/\x00/g, '').split('\n').map((line) => {
        let shown = '';
        for (const character of line) {
            shown += character === '\t' ? ' '.repeat(8 - (shown.length % 8)) : character;
        }
        return shown.replace(/ +$/, '');
    }).join('\n');
}

// Why a row of the data file cannot be typed on the page's terminal, or null.
function untypable(row, runnable) {
    if (!runnable.has(row.program)) {
        return `${row.program} is not on the page`;
    }
    if (row.program === 'random-largest') {
        return 'its numbers come from the C library\'s rand, which is another on the page';
    }
    for (const step of row.steps) {
        if (step.kind === 'line' && /[\x00-\x08\x0b-\x1f\x7f-\x9f]/.test(step.text)) {
            return 'a line holds control characters, which a terminal takes as editing keys';
        }
    }
    return null;
}

// Runs a row of the data file: before each step the terminal must show the step's screen, and at
// the end the row's screen and status. Returns null when it passes, or what went wrong.
//
// With `own`, the row runs the learner's program compiled in the page once more, and its last line
// break is judged as the row's final_break says: the page adds none after the program's output.
async function runRow(page, row, own = false) {
    const problems = [];
    const compare = async (what, want, alternatives = [want]) => {
        const got = await page.evaluate(`(${cursorText})(site.term)`);
        if (!alternatives.some((a) => got === blanksDropped(a))) {
            problems.push(`${what}, the terminal shows\n${indent(got)}\nwhere the row has\n${indent(blanksDropped(want))}`);
        }
    };
    let now = own ? await again(page) : await start(page, row.program);
    for (const [i, step] of row.steps.entries()) {
        if (now.ended) {
            problems.push(`the program ended before step ${i + 1}`);
            break;
        }
        await compare(`before step ${i + 1}`, step.before);
        if (step.kind === 'key') {
            await page.keyboard.sendCharacter(step.text);
        } else if (step.kind === 'line' && !step.text.endsWith('\n')) {
            // Typed, not handed over: the next step's end of input does that.
            await page.keyboard.type(step.text);
            continue;
        } else if (step.kind === 'line') {
            await page.keyboard.type(step.text.slice(0, -1));
            await page.keyboard.press('Enter');
        } else {
            await ctrl(page, 'd');
        }
        now = await settle(page, now.waits);
    }
    if (!now.ended) {
        problems.push('the program still waits after the last step');
    } else {
        const cut = row.screen.replace(/\n$/, '');
        const endings = !own ? [row.screen] : row.final_break === 'without' ? [cut]
            : row.final_break === 'with' ? [row.screen] : [row.screen, cut];
        await compare('at the end', endings[0], endings);
        if (now.status !== row.status) {
            problems.push(`ended with status ${now.status} where the row has ${row.status}`);
        }
    }
    return problems.length === 0 ? null : problems.join('\n');
}

function indent(text) {
    return text.split('\n').map((line) => `    |${line}`).join('\n');
}

// The checks that no table row makes: each returns null, or what went wrong.
const checks = {
    // Backspace takes back a character, not a byte, and text-length counts the Turkish line in
    // characters; a Tab is taken back whole.
    async backspace_by_character(page) {
        let now = await start(page, 'text-length');
        await page.keyboard.type('ışıkğ');
        await page.keyboard.press('Backspace');
        await page.keyboard.press('Backspace');
        await page.keyboard.type('ü');
        await page.keyboard.press('Enter');
        now = await settle(page, now.waits);
        let got = await screen(page);
        if (!now.ended || now.status !== 0 || got !== 'Enter a text:ışıü\nLength ofışıü\n : 4') {
            return `shows\n${indent(got)}`;
        }
        // A Tab is taken back over all the columns it moved.
        now = await start(page, 'text-length');
        await page.keyboard.type('a\tb');
        await page.keyboard.press('Backspace');
        await page.keyboard.press('Backspace');
        await page.keyboard.type('c');
        await page.keyboard.press('Enter');
        now = await settle(page, now.waits);
        got = await screen(page);
        return now.ended && got === 'Enter a text:ac\nLength ofac\n : 2' ? null : `shows\n${indent(got)}`;
    },

    // A key wait ends on one key that sends several bytes, an arrow or ü, and echoes nothing;
    // Ctrl-C there is a key too.
    async key_wait_takes_one_key(page) {
        for (const press of [(p) => p.keyboard.press('ArrowLeft'), (p) => p.keyboard.type('ü'),
                             (p) => ctrl(p, 'c')]) {
            let now = await start(page, 'word-initials');
            await page.keyboard.type('iki kelime');
            await page.keyboard.press('Enter');
            now = await settle(page, now.waits);
            if (now.waiting !== 'key') {
                return 'word-initials does not wait for a key';
            }
            await press(page);
            now = await settle(page, now.waits);
            const got = await screen(page);
            if (!now.ended || now.status !== 0 || got !== 'Please enter a text : iki kelime\nik') {
                return `after the key, status ${now.status}, and the terminal shows\n${indent(got)}`;
            }
        }
        return null;
    },

    // The key wait drops what was typed ahead and waits for a key pressed after it began: a paste
    // (or Enter pressed twice) cannot skip it, and a paste at the wait is taken whole, leaving
    // nothing behind.
    async key_wait_after_paste(page) {
        for (const pasted of ['bir iki üç\nxyz\n', 'iki kelime\n\n']) {
            let now = await start(page, 'word-initials');
            await page.evaluate((text) => site.term.paste(text), pasted);
            now = await settle(page, now.waits);
            if (now.ended || now.waiting !== 'key') {
                return `after the paste ${JSON.stringify(pasted)} word-initials does not wait for a key`;
            }
            await page.evaluate(() => site.term.paste('abc\ndef\n'));
            now = await settle(page, now.waits);
            const left = await page.evaluate(() => site.tty.text().length + site.tty.entered.length);
            if (!now.ended || now.status !== 0 || left !== 0) {
                return `a paste at the key wait: status ${now.status}, ${left} bytes left`;
            }
        }
        return null;
    },

    // Lines typed ahead in one go are echoed at once and read in turn; the letter counter's
    // discard then drops what is left of them, as a terminal's type-ahead.
    async typeahead_and_discard(page) {
        let now = await start(page, 'letter-counter');
        await page.evaluate(() => site.term.paste('Merhaba\na\nfazla satir\n'));
        now = await settle(page, now.waits);
        if (now.waiting !== 'line') {
            return 'letter-counter does not wait for the next sentence';
        }
        await page.keyboard.type('kelebek');
        await page.keyboard.press('Enter');
        now = await settle(page, now.waits);
        await page.keyboard.type('e');
        await page.keyboard.press('Enter');
        now = await settle(page, now.waits);
        await page.keyboard.press('Enter');
        now = await settle(page, now.waits);
        await page.keyboard.type('0');
        await page.keyboard.press('Enter');
        now = await settle(page, now.waits);
        const got = await screen(page);
        const expected = [
            '', 'Enter a sentence : Merhaba', 'a', 'fazla satir', '',
            'Enter a letter : Girilen cumlede a karakteri 2 kez kullanilmaktadir.',
            'Enter a sentence : kelebek', '', 'Enter a letter : e',
            'Girilen cumlede e karakteri 3 kez kullanilmaktadir.', 'Enter a sentence :', '',
            'Enter a letter : 0', 'Girilen cumlede 0 karakteri 0 kez kullanilmaktadir.',
        ].join('\n');
        return now.ended && now.status === 0 && got === expected ? null : `shows\n${indent(got)}`;
    },

    // Lines typed ahead are echoed before the prompts that come while they wait to be read: the
    // cursor then stands after such a prompt, so that a diagnostic starts a line of its own there,
    // and a program that ends there has its line ended.
    async typeahead_and_manners(page) {
        let now = await start(page, 'student-records');
        await page.evaluate(() => site.term.paste('alpha\nfifty\n'));
        now = await settle(page, now.waits);
        let got = await screen(page, true);
        let expected = [
            '1. ogrencinin ismi : alpha', 'fifty', '1. ogrencinin notu :',
            'student-records: not a number: "fifty"', '[cursor on line 5, column 1]',
        ].join('\n');
        if (!now.ended || now.status !== 1 || got !== expected) {
            return `student-records, status ${now.status}, shows\n${indent(got)}`;
        }
        // The Enter that character-counter waits for after its results.
        now = await start(page, 'character-counter');
        await page.evaluate(() => site.term.paste('iki uc\n\n'));
        now = await settle(page, now.waits);
        got = await screen(page, true);
        expected = [
            '', 'Enter a sentence : iki uc', '', '', '6character(s)', '1space(s)',
            '[cursor on line 7, column 1]',
        ].join('\n');
        if (!now.ended || now.status !== 0 || got !== expected) {
            return `character-counter, status ${now.status}, shows\n${indent(got)}`;
        }
        return null;
    },

    // Ctrl-C stops a program that waits for a line; the page says so and runs it again.
    async ctrl_c_and_run_again(page) {
        let now = await start(page, 'endless-sum');
        await page.keyboard.type('5');
        await page.keyboard.press('Enter');
        now = await settle(page, now.waits);
        await ctrl(page, 'c');
        now = await state(page);
        const status = await page.$eval('#status-text', (e) => e.textContent);
        if (!now.ended || now.status !== 130 || !/stopped/.test(status) || !(await screen(page)).endsWith('^C')) {
            return `after Ctrl-C: ${status}`;
        }
        await page.click('#again');
        now = await settle(page, 0);
        const again = await screen(page);
        if (now.ended || now.waiting !== 'line' || again.includes('^C')) {
            return `run again shows\n${indent(again)}`;
        }
        return null;
    },
};

// A fresh page of the site in its own browser context (no storage, no service worker shared with
// the others), at `width` × `height`, with touch where asked, and `languages` as the browser's.
async function freshPage(env, {width = 1280, height = 800, touch = false, languages = null, url = env.url} = {}) {
    const context = await env.browser.createBrowserContext();
    const page = await context.newPage();
    page.on('pageerror', (e) => env.errors.push(e.message));
    await page.setViewport({width, height, hasTouch: touch, isMobile: touch});
    if (languages) {
        await page.evaluateOnNewDocument((list) => {
            Object.defineProperty(navigator, 'languages', {get: () => list});
            Object.defineProperty(navigator, 'language', {get: () => list[0]});
        }, languages);
    }
    await page.goto(url);
    await page.waitForFunction(() => window.site !== undefined);
    return {page, close: () => context.close()};
}

// Whether all of the element is inside the window, and whether the page scrolls sideways.
function inView(page, selector) {
    return page.$eval(selector, (e) => {
        const box = e.getBoundingClientRect();
        return box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth &&
               box.height > 0;
    });
}

function sideways(page) {
    return page.evaluate(() => document.documentElement.scrollWidth > document.documentElement.clientWidth);
}

// The element that has the keyboard: 'terminal' for the terminal's own.
function focused(page) {
    return page.evaluate(() => {
        const e = document.activeElement;
        if (e && e.closest('#terminal')) {
            return 'terminal';
        }
        return e ? `${e.tagName.toLowerCase()}${e.id ? '#' + e.id : ''}${e.hash || ''}` : 'nothing';
    });
}

// What the line being edited holds, and the terminal's text.
async function edited(page) {
    await page.evaluate(() => site.tty.idle());
    return {line: await page.evaluate(() => site.tty.text()), screen: await screen(page, true)};
}

// Types characters one by one, as separate keys, a combining mark after its letter too.
async function typeCharacters(page, text) {
    for (const character of Array.from(text)) {
        await (character === '\t' ? page.keyboard.press('Tab') : page.keyboard.sendCharacter(character));
    }
}

// A learner's solution in the page: the exercise chosen, the editor opened, and its text replaced
// by `source` as a paste over all of it puts it there. Not key by key: the editor completes
// brackets and indents as keys are typed, and Firefox's WebDriver sends one character at a time.
async function typeSolution(page, program, source) {
    await page.evaluate((name) => {
        location.hash = name;
    }, program);
    await settle(page, 0);
    if (await page.$eval('#write', (e) => !e.parentElement.hidden)) {
        await page.click('#write');
    }
    await page.waitForSelector('#editor .cm-content');
    await page.focus('#editor .cm-content');
    await page.evaluate((text) => {
        const view = site.editor().view;
        view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: text}, userEvent: 'input.paste'});
    }, source);
    const got = await page.evaluate(() => site.solution());
    if (got !== source) {
        throw new Error(`the editor holds\n${indent(got)}`);
    }
}

// "Compile here", until the compile has ended: what the page then says, and whether the program
// runs.
async function compileInPage(page) {
    const began = Date.now();
    await page.click('#compile');
    await page.waitForFunction(() => !document.getElementById('compile').disabled, {timeout: compile_limit});
    const result = await page.evaluate(() => ({
        status: document.getElementById('compile-status').textContent,
        messages: document.getElementById('compile-messages').textContent,
        runs: site.current() !== null && site.current().own === true,
    }));
    return {...result, milliseconds: Date.now() - began};
}

// Each row's verdict as console-exercises check gives it for `file`: {row name: 'passed' or 'FAILED'}.
function commandVerdicts(command, program, file) {
    const run = childProcess.spawnSync(command, ['check', program, file], {encoding: 'utf8', timeout: 120000});
    const verdicts = {};
    for (const match of run.stdout.matchAll(/^(passed|FAILED) +(?:exercise|turkish|bad input) +([^:]+):/gm)) {
        verdicts[match[2]] = match[1];
    }
    if (Object.keys(verdicts).length === 0) {
        throw new Error(`console-exercises check ${program} ${file} says\n${indent(run.stdout + run.stderr)}`);
    }
    return verdicts;
}

// "Check", until the check has ended: what the page then says, its report's text, and its answer
// (the report as `check --json` writes it, the rows it did not run, the rows that crashed).
async function checkInPage(page) {
    const began = Date.now();
    await page.evaluate(() => {
        window.checkBefore = site.lastCheck();
    });
    await page.click('#check');
    await page.waitForFunction(() => !document.getElementById('check').disabled, {timeout: compile_limit});
    const result = await page.evaluate(() => ({
        status: document.getElementById('compile-status').textContent,
        messages: document.getElementById('compile-messages').textContent,
        text: document.getElementById('check-report').hidden ? null : document.getElementById('check-report').textContent,
        answer: site.lastCheck() === window.checkBefore ? null : site.lastCheck(),
    }));
    return {...result, milliseconds: Date.now() - began};
}

// What `console-exercises check` says of `file` (in Turkish with `turkish`): its report as text,
// or with --json.
function commandRun(command, program, file, turkish, json) {
    const env = turkish ? {...process.env, LANGUAGE: 'tr', LC_ALL: 'C.UTF-8'} : {...process.env, NO_COLOR: '1'};
    return childProcess.spawnSync(command, ['check', program, file, ...(json ? ['--json'] : [])],
                                  {encoding: 'utf8', timeout: 120000, env});
}

function commandText(command, program, file, turkish = false) {
    return commandRun(command, program, file, turkish, false).stdout;
}

function commandReport(command, program, file, turkish = false) {
    const run = commandRun(command, program, file, turkish, true);
    try {
        return JSON.parse(run.stdout);
    } catch {
        throw new Error(`console-exercises check ${program} ${file} --json says\n${indent(run.stdout + run.stderr)}`);
    }
}

// Where the page's report of a check differs from the command's, row by row: the verdict, the
// hints, the screens and where they first differ.
function reportDifferences(file, pageReport, commandReport) {
    const problems = [];
    const fields = ['group', 'passed', 'decides', 'hints', 'typed', 'expected', 'actual', 'first_difference'];
    for (const row of pageReport.rows) {
        const theirs = commandReport.rows.find((r) => r.name === row.name);
        if (!theirs) {
            problems.push(`${file}: the page has a row ${row.name} that the command has not`);
            continue;
        }
        for (const field of fields) {
            if (JSON.stringify(row[field]) !== JSON.stringify(theirs[field])) {
                problems.push(`${file}, row ${row.name}, ${field}: ${JSON.stringify(row[field])} in the page, ` +
                              `${JSON.stringify(theirs[field])} by the command`);
            }
        }
    }
    return problems;
}

// The page's own cases, each in a fresh page: each returns null, or what went wrong.
const pageCases = {
    // At 1280×800 the choice brings the terminal and its status into view, and "Run it again" is
    // there when the program has ended; nothing scrolls sideways.
    async desktop_in_view(env) {
        const {page, close} = await freshPage(env);
        try {
            await page.click('a[href="#text-length"]');
            let now = await settle(page, 0);
            for (const selector of ['#terminal', '#status']) {
                if (!(await inView(page, selector))) {
                    return `${selector} is not in view after the choice`;
                }
            }
            await ctrl(page, 'd');
            now = await settle(page, now.waits);
            if (!now.ended || !(await inView(page, '#again'))) {
                return '"Run it again" is not in view after the end';
            }
            return (await sideways(page)) ? 'the page scrolls sideways' : null;
        } finally {
            await close();
        }
    },

    // At 400 px wide, with touch: nothing scrolls sideways, the terminal fills the width and is in
    // view, and touching it gives it the keyboard (which brings up the on-screen one).
    async phone_in_view(env) {
        const {page, close} = await freshPage(env, {width: 400, height: 800, touch: !env.firefox});
        try {
            const link = 'a[href="#letter-counter"]';
            await page.$eval(link, (e) => e.scrollIntoView());
            await (env.firefox ? page.click(link) : page.tap(link));
            await settle(page, 0);
            if (await sideways(page)) {
                return 'the page scrolls sideways';
            }
            const [width, window] = await page.$eval('#terminal', (e) => [e.getBoundingClientRect().width,
                                                                         document.documentElement.clientWidth]);
            if (width < window - 20 || !(await inView(page, '#terminal'))) {
                const box = await page.$eval('#terminal', (e) => JSON.stringify(e.getBoundingClientRect()));
                return `the terminal is ${width} px wide in ${window} px, or not in view: ${box}`;
            }
            await page.$eval('#what', (e) => e.focus());
            await page.evaluate(() => document.activeElement.blur());
            const box = await page.$eval('#terminal', (e) => {
                const r = e.getBoundingClientRect();
                return {x: r.x + r.width / 2, y: r.y + r.height / 2};
            });
            await (env.firefox ? page.mouse.click(box.x, box.y) : page.touchscreen.tap(box.x, box.y));
            const where = await focused(page);
            return where === 'terminal' ? null : `touching the terminal gives the keyboard to ${where}`;
        } finally {
            await close();
        }
    },

    // With the keyboard alone: Tab to a program and Enter start it with the terminal's focus; Tab
    // there is the program's; Escape and Tab leave; after the end Tab leaves and reaches "Run it
    // again", and Enter on it runs the program again.
    async keyboard_alone(env) {
        const {page, close} = await freshPage(env);
        try {
            let where = '';
            for (let i = 0; i < 60 && where !== 'a#text-length'; i++) {
                await page.keyboard.press('Tab');
                where = await focused(page);
            }
            if (where !== 'a#text-length') {
                return 'Tab does not reach text-length in the list';
            }
            await page.keyboard.press('Enter');
            let now = await settle(page, 0);
            if ((where = await focused(page)) !== 'terminal') {
                return `Enter on the program gives the keyboard to ${where}`;
            }
            await page.keyboard.type('a');
            await page.keyboard.press('Tab');
            if ((where = await focused(page)) !== 'terminal' || (await edited(page)).line !== 'a\t') {
                return `Tab while the program runs goes to ${where}, not into the line`;
            }
            await page.keyboard.press('Escape');
            await page.keyboard.press('Tab');
            if ((where = await focused(page)) === 'terminal') {
                return 'Escape and Tab do not leave the terminal';
            }
            await page.click('#terminal');
            await page.keyboard.press('Enter');
            now = await settle(page, now.waits);
            if (!now.ended || now.status !== 0) {
                return 'text-length does not end after the line';
            }
            await page.click('#terminal');
            await page.keyboard.press('Tab');
            if ((where = await focused(page)) !== 'button#again') {
                return `Tab after the end goes to ${where}, not to "Run it again"`;
            }
            await page.keyboard.down('Shift');
            await page.keyboard.press('Tab');
            await page.keyboard.up('Shift');
            await page.click('#terminal');
            await page.keyboard.down('Shift');
            await page.keyboard.press('Tab');
            await page.keyboard.up('Shift');
            if ((where = await focused(page)) === 'terminal') {
                return 'Shift-Tab after the end does not leave the terminal';
            }
            await page.focus('#again');
            await page.keyboard.press('Enter');
            now = await settle(page, 0);
            return !now.ended && now.waiting === 'line' ? null : 'Enter on "Run it again" does not run it';
        } finally {
            await close();
        }
    },

    // Keys typed between the choice and the program's start (its loader still loading) go to the
    // program, once.
    async keys_during_start(env) {
        const {page, close} = await freshPage(env);
        try {
            await page.evaluate(() => {
                location.hash = 'text-length';
            });
            await page.keyboard.type('erken');
            await page.keyboard.press('Enter');
            const now = await settle(page, 0);
            const got = await screen(page);
            const runs = await page.evaluate(() => site.runs);
            if (!now.ended || now.status !== 0 || !got.endsWith('Length oferken\n : 5') || runs !== 1) {
                return `after ${runs} starts, status ${now.status}, the terminal shows\n${indent(got)}`;
            }
            return null;
        } finally {
            await close();
        }
    },

    // Backspace takes back exactly what the screen shows of the last character: in the last
    // column, back across the end of a row, over a wide character and over one with a combining
    // accent; then what is typed next stands right after what is left.
    async backspace_on_screen(env) {
        const {page, close} = await freshPage(env);
        try {
            const cols = await page.evaluate(() => site.term.cols);
            const prompt = 'Enter a text:';
            const fill = (n) => 'x'.repeat(n);
            const last = cols - prompt.length;  // characters that end in the last column
            const cases = [
                ['in the last column', fill(last), 1, fill(last - 1) + 'Z'],
                ['back across a row', fill(last + 2), 3, fill(last - 1) + 'Z'],
                ['over a wide character', 'a漢', 1, 'aZ'],
                ['over a wide character that wrapped', fill(last - 1) + '漢', 1, fill(last - 1) + 'Z'],
                ['over a combining accent', 'ae\u0301', 1, 'aZ'],
                ['over a Tab', 'a\tb', 2, 'aZ'],
            ];
            const problems = [];
            for (const [what, typed, erased, expected] of cases) {
                await page.evaluate(() => site.run('text-length'));
                await settle(page, 0);
                await typeCharacters(page, typed);
                for (let i = 0; i < erased; i++) {
                    await page.keyboard.press('Backspace');
                }
                await page.keyboard.sendCharacter('Z');
                const got = await edited(page);
                const want = await shown(page, Buffer.from(prompt + expected, 'utf8'));
                if (got.line !== expected || got.screen !== want) {
                    problems.push(`${what}: the line is ${JSON.stringify(got.line)}, the terminal ` +
                                  `shows\n${indent(got.screen)}\nwhere it should show\n${indent(want)}`);
                }
            }
            return problems.length ? problems.join('\n') : null;
        } finally {
            await close();
        }
    },

    // No cursor shows where nothing reads: the terminal's cursor is there while the program
    // runs, and gone after its end.
    async no_cursor_after_end(env) {
        const {page, close} = await freshPage(env);
        try {
            await page.click('a[href="#text-length"]');
            let now = await settle(page, 0);
            const cursor = () => page.evaluate(async () => {
                await site.tty.idle();
                await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
                return document.querySelector('#terminal .xterm-cursor') !== null;
            });
            if (!(await cursor())) {
                return 'no cursor while the program waits';
            }
            await page.keyboard.type('son');
            await page.keyboard.press('Enter');
            now = await settle(page, now.waits);
            return now.ended && !(await cursor()) ? null : 'a cursor stays after the end';
        } finally {
            await close();
        }
    },

    // Beside the terminal, the program's source, highlighted, every file of its folder, and its
    // page as HTML, with the transcript; the prompt and the code beside it in one view.
    async source_and_page(env) {
        const {page, close} = await freshPage(env);
        try {
            await page.click('a[href="#grade-card"]');
            await settle(page, 0);
            await page.waitForFunction(() => document.querySelectorAll('#files button').length > 0);
            const files = await page.$$eval('#files button', (tabs) => tabs.map((t) => t.textContent));
            if (files.join(' ') !== 'main.cpp weighted.hpp') {
                return `grade-card's files are ${files.join(', ')}`;
            }
            const main = fs.readFileSync(path.join(env.source, 'records/grade-card/main.cpp'), 'utf8');
            const code = await page.$eval('#code', (e) => ({text: e.textContent,
                                                           marked: e.querySelectorAll('.hljs-keyword').length}));
            if (code.text !== main || code.marked === 0) {
                return 'the source shown is not main.cpp, highlighted';
            }
            for (const selector of ['#terminal', '#code']) {
                if (!(await inView(page, selector))) {
                    return `${selector} is not in view beside the other`;
                }
            }
            await page.click('#files button:nth-child(2)');
            await page.waitForFunction(() => document.querySelector('#code').textContent.includes('weighted'));
            const about = await page.$eval('#about', (e) => ({
                heading: (e.querySelector('h1') || {}).textContent,
                transcript: (e.querySelector('pre.transcript kbd') || {}).textContent,
                markdown: e.textContent.includes('```'),
            }));
            if (about.heading !== 'grade-card' || !about.transcript || about.markdown) {
                return `grade-card's page shows as ${JSON.stringify(about)}`;
            }
            // Every program has its source and its page.
            const missing = await page.evaluate(async () => {
                const without = [];
                for (const p of programs) {
                    const about = await (await fetch(`programs/${p.name}.about.json`)).json();
                    if (!about.page.en || !about.page.tr || about.source[0].file !== 'main.cpp') {
                        without.push(p.name);
                    }
                }
                return without;
            });
            return missing.length ? `without their source or page: ${missing.join(', ')}` : null;
        } finally {
            await close();
        }
    },

    // A browser that prefers Turkish gets the site in Turkish, the Turkish page where there is one
    // (the English one with a note where not); the switch changes to English and is remembered.
    async turkish_and_switch(env) {
        const {page, close} = await freshPage(env, {languages: ['tr-TR', 'tr']});
        try {
            const texts = () => page.evaluate(() => ({
                lang: document.documentElement.lang,
                title: document.querySelector('h1').textContent,
                group: document.querySelector('nav h2').textContent,
                again: document.getElementById('again').textContent,
                about: document.querySelector('#about > div') && document.querySelector('#about > div').lang,
                note: document.querySelector('#about .note') !== null,
            }));
            await page.click('a[href="#word-initials"]');
            await settle(page, 0);
            await page.waitForFunction(() => document.querySelector('#about > div'));
            let got = await texts();
            const translated = fs.existsSync(path.join(env.source, 'docs/programs/tr/word-initials.md'));
            if (got.lang !== 'tr' || got.title !== 'Konsol alıştırmaları' || got.group !== 'Kayıtlar ve birlikler' ||
                got.about !== (translated ? 'tr' : 'en') || got.note === translated) {
                return `in Turkish: ${JSON.stringify(got)}`;
            }
            await page.click('#language');
            await page.waitForFunction(() => document.documentElement.lang === 'en');
            await page.reload();
            await page.waitForFunction(() => window.site !== undefined);
            got = await texts();
            return got.lang === 'en' && got.title === 'Console exercises' && got.again === 'Run it again'
                ? null : `after the switch and a reload: ${JSON.stringify(got)}`;
        } finally {
            await close();
        }
    },

    // The status is announced (a live region), and the screen reader mode is there on request.
    async screen_reader(env) {
        const {page, close} = await freshPage(env);
        try {
            const live = await page.$eval('#status', (e) => e.getAttribute('aria-live'));
            await page.click('#reader');
            const mode = await page.evaluate(() => site.term.options.screenReaderMode &&
                                                   document.querySelector('#terminal .xterm-accessibility') !== null);
            return live === 'polite' && mode ? null : `aria-live ${live}, screen reader mode ${mode}`;
        } finally {
            await close();
        }
    },

    // On a touch screen, with no Ctrl key: Stop ends endless-sum, End of input hands over the line
    // as Ctrl-D does, Run it again starts over while the program runs; a hint says so, and the
    // keyboard never falls to the page's body when a button it was on goes.
    async touch_buttons(env) {
        const touch = !env.firefox;  // Firefox's WebDriver BiDi has no touch screen to emulate
        const {page, close} = await freshPage(env, {width: 400, height: 800, touch});
        const press = async (selector) => {
            await page.$eval(selector, (e) => e.scrollIntoView({block: 'center'}));
            await (touch ? page.tap(selector) : page.click(selector));
        };
        try {
            const hint = await page.$eval('#touch-hint', (e) => !e.hidden);
            if (touch && !hint) {
                return 'no hint for a touch screen';
            }
            await page.evaluate(() => site.run('endless-sum'));
            let now = await settle(page, 0);
            const buttons = await page.$$eval('#controls button', (all) => all.filter((b) => !b.hidden).map((b) => b.id));
            if (buttons.join(' ') !== 'stop end-of-input again') {
                return `while endless-sum runs the buttons are ${buttons.join(', ')}`;
            }
            await press('#stop');
            now = await state(page);
            let where = await focused(page);
            if (!now.ended || now.status !== 130 || !(await screen(page)).endsWith('^C') || where !== 'button#again') {
                return `after Stop: status ${now.status}, the keyboard at ${where}`;
            }
            await page.evaluate(() => site.run('text-length'));
            now = await settle(page, 0);
            // The line as it is, then the end of input, as Ctrl-D twice.
            await page.keyboard.type('abc');
            await press('#end-of-input');
            now = await settle(page, now.waits);
            if (now.ended || now.waiting !== 'line') {
                return 'End of input after a line ends text-length at once';
            }
            await press('#end-of-input');
            now = await settle(page, now.waits);
            let got = await screen(page);
            if (!now.ended || now.status !== 0 || !got.endsWith('Length ofabc\n : 3')) {
                return `after End of input, status ${now.status}, the terminal shows\n${indent(got)}`;
            }
            await page.evaluate(() => site.run('endless-sum'));
            now = await settle(page, 0);
            await page.keyboard.type('5');
            await page.keyboard.press('Enter');
            now = await settle(page, now.waits);
            const runs = await page.evaluate(() => site.runs);
            await press('#again');
            await page.waitForFunction((before) => site.runs > before, {}, runs);
            now = await settle(page, 0);
            got = await screen(page);
            return !now.ended && now.waiting === 'line' && !got.includes('5') ? null
                : `Run it again while endless-sum runs shows\n${indent(got)}`;
        } finally {
            await close();
        }
    },

    // The keyboard's way out of a running program never reaches it: Escape at the key wait is not
    // the key, and Escape then Shift-Tab leaves as Escape then Tab does. With Tab alone, and Escape
    // before it at the terminal, the whole page is walked through without a trap.
    async keyboard_way_out(env) {
        const {page, close} = await freshPage(env);
        try {
            await page.click('a[href="#word-initials"]');
            let now = await settle(page, 0);
            await page.keyboard.type('iki kelime');
            await page.keyboard.press('Enter');
            now = await settle(page, now.waits);
            await page.keyboard.press('Escape');
            await page.keyboard.down('Shift');
            await page.keyboard.press('Tab');
            await page.keyboard.up('Shift');
            let where = await focused(page);
            now = await state(page);
            if (now.ended || now.waiting !== 'key' || where === 'terminal') {
                return `Escape and Shift-Tab at the key wait: the program ended ${now.ended}, the keyboard at ${where}`;
            }
            await page.click('#terminal');
            await page.keyboard.press('Escape');
            now = await state(page);
            if (now.ended) {
                return 'Escape at the key wait ends word-initials';
            }
            await page.keyboard.press('k');
            now = await settle(page, now.waits);
            if (!now.ended || now.status !== 0) {
                return 'the key after Escape does not end word-initials';
            }
            // The walk, with a program running.
            await page.click('#again');
            await settle(page, 0);
            await page.waitForFunction(() => document.querySelector('#about a'));
            await page.focus('#language');
            const seen = [];
            for (let i = 0; i < 200; i++) {
                where = await focused(page);
                if (where === 'terminal') {
                    await page.keyboard.press('Escape');
                }
                await page.keyboard.press('Tab');
                const next = await focused(page);
                seen.push(next);
                if (next === 'body' || next === 'nothing' || next === 'button#language') {
                    break;
                }
            }
            const article = await page.evaluate(() => document.activeElement.closest('#about') !== null ||
                                                      document.activeElement === document.body);
            return seen.includes('terminal') && seen.includes('pre#code') && seen.length < 200 && article ? null
                : `Tab from the top walks through ${seen.slice(-8).join(', ')} (${seen.length} stops)`;
        } finally {
            await close();
        }
    },

    // The file tabs are tabs: one stop for the keyboard, the arrow keys, Home and End move between
    // them and show their file in the panel. A rebuilt tab list or page leaves the keyboard where
    // it was: on a link to a file in the page, on a tab when the language changes.
    async file_tabs(env) {
        const {page, close} = await freshPage(env);
        try {
            await page.click('a[href="#grade-card"]');
            await settle(page, 0);
            await page.waitForFunction(() => document.querySelectorAll('#files [role=tab]').length === 2);
            const tabs = () => page.$$eval('#files [role=tab]', (all) => all.map((t) =>
                `${t.textContent}:${t.getAttribute('aria-selected')}:${t.tabIndex}`).join(' '));
            await page.focus('#files [aria-selected=true]');
            await page.keyboard.press('ArrowRight');
            let where = await page.evaluate(() => document.activeElement.textContent);
            let got = await tabs();
            const panel = await page.$eval('#code', (e) => ({
                label: document.getElementById(e.getAttribute('aria-labelledby')).textContent,
                weighted: e.textContent.includes('weighted'), role: e.getAttribute('role')}));
            if (where !== 'weighted.hpp' || got !== 'main.cpp:false:-1 weighted.hpp:true:0' ||
                panel.label !== 'weighted.hpp' || panel.role !== 'tabpanel') {
                return `ArrowRight: the keyboard at ${where}, tabs ${got}, panel ${JSON.stringify(panel)}`;
            }
            await page.keyboard.press('Home');
            got = await tabs();
            if (got !== 'main.cpp:true:0 weighted.hpp:false:-1') {
                return `Home: tabs ${got}`;
            }
            await page.keyboard.press('ArrowLeft');
            if ((got = await tabs()) !== 'main.cpp:false:-1 weighted.hpp:true:0') {
                return `ArrowLeft from the first: tabs ${got}`;
            }
            const link = '#about a[data-source]';
            if (await page.$(link)) {
                await page.focus(link);
                await page.keyboard.press('Enter');
                await page.waitForFunction(() => document.getElementById('code').textContent.length > 0);
                where = await focused(page);
                if (where === 'body') {
                    return 'a link to a file in the page leaves the keyboard on the body';
                }
            }
            await page.focus('#files [aria-selected=true]');
            await page.evaluate(() => document.getElementById('language').click());
            await page.waitForFunction(() => document.documentElement.lang === 'tr');
            where = await focused(page);
            return where.startsWith('button#file-') && (await page.evaluate(() => document.activeElement.role)) === 'tab'
                ? null : `a tab after the language changed: the keyboard at ${where}`;
        } finally {
            await close();
        }
    },

    // Near the terminal, a way back to the list; the title names the program; the list's links are
    // 24 px tall at least; the site has a manifest to install it by.
    async back_title_manifest(env) {
        const {page, close} = await freshPage(env, {width: 400, height: 800});
        try {
            const small = await page.$$eval('nav a', (all) => all.filter((a) => a.getBoundingClientRect().height < 24)
                .map((a) => a.textContent));
            if (small.length) {
                return `links under 24 px tall: ${small.join(', ')}`;
            }
            await page.click('a[href="#text-length"]');
            await settle(page, 0);
            let title = await page.title();
            if (!title.startsWith('text-length') || !(await inView(page, '#back'))) {
                return `the title is ${title}; the way back is in view: ${await inView(page, '#back')}`;
            }
            await page.click('#back');
            await page.waitForFunction(() => document.getElementById('runner').hidden);
            const now = await state(page);
            title = await page.title();
            const where = await focused(page);
            if (!now.ended || title !== 'Console exercises' || where !== 'a#text-length') {
                return `back in the list: the program ended ${now.ended}, the title ${title}, the keyboard at ${where}`;
            }
            const manifest = await page.evaluate(async () => {
                const link = document.querySelector('link[rel=manifest]');
                const response = await fetch(link.href);
                return {type: response.headers.get('content-type'), body: await response.json()};
            });
            const m = manifest.body;
            return m.name && m.start_url && m.display === 'standalone' && m.icons && m.icons.length > 0 ? null
                : `the manifest is ${JSON.stringify(manifest)}`;
        } finally {
            await close();
        }
    },

    // The learner's own solution: the editor loads only when asked for, starts from the empty
    // main in C (the page compiles C), highlighted, is kept for each exercise across a reload,
    // goes back to empty, and downloads as main.c; Tab leaves it.
    async solution_editor(env) {
        const {page, close} = await freshPage(env);
        page.on('dialog', (dialog) => dialog.accept());
        const text = () => page.evaluate(() => site.solution());
        const open = async (name) => {
            await page.evaluate((n) => {
                location.hash = n;
            }, name);
            await settle(page, 0);
            if (await page.$eval('#write', (e) => !e.parentElement.hidden)) {
                await page.click('#write');
            }
            await page.waitForSelector('#editor .cm-content');
        };
        try {
            await page.click('a[href="#text-length"]');
            await settle(page, 0);
            // What the page itself loaded (the service worker keeps the editor too, for offline use).
            const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
            if (loaded.some((url) => url.includes('/editor/'))) {
                return 'the editor loads before it is asked for';
            }
            await open('text-length');
            const empty = `/* text-length: ${await page.evaluate(() => programs.find((p) => p.name === 'text-length').what)}\n` +
                          '   The exercise is text-length.md. Compile it here, or check it with\n' +
                          '       console-exercises check text-length main.c */\n#include <stdio.h>\n\n' +
                          'int main(void)\n{\n}\n';
            let got = await text();
            const highlighted = await page.$$eval('#editor .cm-line span', (all) => all.length);
            if (got !== empty || highlighted === 0) {
                return `the editor starts with\n${indent(got)}\n(${highlighted} highlighted spans)`;
            }
            await page.keyboard.down('Control');
            await page.keyboard.press('End');
            await page.keyboard.up('Control');
            await page.keyboard.type('// mine');
            await page.keyboard.press('Tab');
            let where = await page.evaluate(() => document.activeElement.closest('#editor') ? 'editor' : document.activeElement.id);
            if (where === 'editor') {
                return 'Tab does not leave the editor';
            }
            await open('grade-card');
            if ((got = await text()).includes('// mine') || !got.startsWith('/* grade-card:')) {
                return `grade-card's solution is\n${indent(got)}`;
            }
            await page.reload();
            await page.waitForFunction(() => window.site !== undefined);
            await open('text-length');
            if (!(got = await text()).endsWith('}\n// mine')) {
                return `after a reload, the solution is\n${indent(got)}`;
            }
            const downloaded = await page.evaluate(async () => {
                let link = null;
                const click = HTMLAnchorElement.prototype.click;
                HTMLAnchorElement.prototype.click = function() {
                    link = this;
                };
                document.getElementById('download').click();
                HTMLAnchorElement.prototype.click = click;
                return {name: link.download, text: await (await fetch(link.href)).text()};
            });
            if (downloaded.name !== 'main.c' || !downloaded.text.endsWith('// mine')) {
                return `the download is ${JSON.stringify(downloaded)}`;
            }
            await page.click('#empty');
            got = await text();
            return got === empty ? null : `back to empty, the editor holds\n${indent(got)}`;
        } finally {
            await close();
        }
    },

    // Kept for offline use on request, the site runs a program with the network gone.
    async offline(env) {
        const {page, close} = await freshPage(env);
        try {
            await page.click('#offline');
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            await page.waitForFunction(() => !document.getElementById('offline-note').hidden &&
                                             document.getElementById('offline').hidden);
            env.server.offline = true;
            await page.reload();
            await page.waitForFunction(() => window.site !== undefined);
            await page.click('a[href="#text-length"]');
            let now = await settle(page, 0);
            await page.keyboard.type('ag yok');
            await page.keyboard.press('Enter');
            now = await settle(page, now.waits);
            const got = await screen(page);
            return now.ended && got.endsWith('Length ofag yok\n : 6') ? null : `offline, shows\n${indent(got)}`;
        } finally {
            env.server.offline = false;
            await close();
        }
    },

    // The first visit of the list fetches what the list shows, not the whole site for offline use.
    async first_visit_fetches_the_list(env) {
        env.server.served = [];
        const {page, close} = await freshPage(env);
        try {
            await new Promise((resolve) => setTimeout(resolve, 5000));
            const served = env.server.served;
            const programs = served.filter((s) => s.url.startsWith('/programs/'));
            const bytes = served.reduce((sum, s) => sum + s.bytes, 0);
            const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
            return programs.length === 0 && !controlled ? null
                : `within 5 s of the list: ${served.length} files, ${bytes} bytes, ` +
                  `${programs.length} of them programs, a service worker: ${controlled}`;
        } finally {
            await close();
        }
    },

    // A new build of the site reaches a browser that kept the last one, though its HTTP cache
    // still holds the last build's files: the page says that a new version is ready, and its
    // reload shows it.
    async redeploy(env) {
        const root = fs.mkdtempSync(path.join(os.tmpdir(), 'redeployed-site-'));
        fs.cpSync(env.site, root, {recursive: true});
        const server = await serve(root);
        const url = `http://127.0.0.1:${server.address().port}/`;
        const {page, close} = await freshPage(env, {url});
        try {
            await page.click('#offline');
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            // A build with a change: another page, and so another version of the service worker.
            const index = path.join(root, 'index.html');
            fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<main', '<p id="rebuilt">2</p>\n<main'));
            const worker = path.join(root, 'sw.js');
            fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/console-exercises-(\w+)/, 'console-exercises-$1x'));
            await page.reload();
            await page.waitForFunction(() => window.site !== undefined);
            await page.waitForFunction(() => !document.getElementById('update').hidden, {timeout: wait_limit});
            await Promise.all([page.waitForNavigation(), page.click('#reload')]);
            await page.waitForFunction(() => window.site !== undefined);
            const rebuilt = await page.evaluate(() => document.getElementById('rebuilt') !== null);
            return rebuilt ? null : 'the reload after the new version shows the old page';
        } finally {
            await close();
            server.close();
            fs.rmSync(root, {recursive: true, force: true});
        }
    },
};

// The learner's C solutions, compiled in the page.
const solutions = path.join(__dirname, 'solutions');
Object.assign(pageCases, {
    // Three right solutions (one with a key wait, one with Turkish letters, one with decimals) and
    // a wrong one (bytes counted for letters), each typed into the editor, compiled in the page
    // and run through every row of the exercise that the page can type: each row passes or fails
    // as console-exercises check has it for the same file, and a right solution passes every row
    // of its exercise. The compiler is fetched only once asked for; the second compile of the
    // page is the compiler's warm start.
    async own_solutions(env) {
        env.server.served = [];
        const {page, close} = await freshPage(env);
        const problems = [];
        try {
            const cases = [['word-initials', 'word-initials.c', true], ['text-length', 'text-length.c', true],
                           ['student-records', 'student-records.c', true], ['text-length', 'text-length-bytes.c', false]];
            for (const [i, [program, file, right]] of cases.entries()) {
                const source = fs.readFileSync(path.join(solutions, file), 'utf8');
                await typeSolution(page, program, source);
                if (i === 0 && env.server.served.some((s) => s.url.startsWith('/compiler/'))) {
                    problems.push('the compiler is fetched before it is asked for');
                }
                const compiled = await compileInPage(page);
                if (!compiled.runs) {
                    problems.push(`${file} does not run: ${compiled.status}\n${indent(compiled.messages)}`);
                    continue;
                }
                await settle(page, 0);
                console.log(`    ${file}: "Compile here" to the first prompt in ${compiled.milliseconds} ms` +
                            (i === 0 ? ' (the compiler fetched and started)' : ''));
                const command = commandVerdicts(env.command, program, path.join(solutions, file));
                let failedRows = 0;
                for (const row of env.rows.filter((r) => r.program === program && !untypable(r, env.runnable))) {
                    const problem = await runRow(page, row, true);
                    const verdict = problem ? 'FAILED' : 'passed';
                    if (problem && row.group !== 'bad input') {
                        failedRows++;
                    }
                    if (command[row.name] !== verdict) {
                        problems.push(`${file}, row ${row.name}: ${verdict} in the page, ${command[row.name]} by ` +
                                      `the command${problem ? '\n' + indent(problem) : ''}`);
                    }
                }
                if ((failedRows === 0) !== right) {
                    problems.push(`${file}: ${failedRows} of its exercise's rows failed`);
                }
            }
            return problems.length === 0 ? null : problems.join('\n');
        } finally {
            await close();
        }
    },

    // "Check": the right solutions pass every deciding row, and the page says so; the wrong ones
    // fail, and every row the page runs has the verdict, the hints and the screens that
    // `console-exercises check --json` gives for the same file, in English and in Turkish. Only
    // lines with control characters are not run, and the page says which.
    async own_check(env) {
        const problems = [];
        const cases = [['word-initials', 'word-initials.c', true], ['text-length', 'text-length.c', true],
                       ['student-records', 'student-records.c', true], ['text-length', 'text-length-bytes.c', false],
                       ['word-initials', 'word-initials-echo.c', false], ['word-initials', 'word-initials-break.c', false],
                       ['letter-counter', 'letter-counter-stderr.c', false], ['text-length', 'text-length-stderr.c', false]];
        for (const languages of [null, ['tr-TR', 'tr']]) {
            const {page, close} = await freshPage(env, {languages});
            try {
                // In Turkish the wrong ones alone: the verdicts are the same, the hints' words not.
                for (const [program, file, right] of cases.filter(([, , r]) => !languages || !r)) {
                    const source = path.join(solutions, file);
                    await typeSolution(page, program, fs.readFileSync(source, 'utf8'));
                    const checked = await checkInPage(page);
                    if (!checked.answer) {
                        problems.push(`${file}: no report, the page says ${checked.status}\n${indent(checked.messages)}`);
                        continue;
                    }
                    console.log(`    ${file}${languages ? ' (Turkish)' : ''}: checked in ${checked.milliseconds} ms`);
                    const {report, skipped} = checked.answer;
                    const deciding = report.rows.filter((r) => r.decides);
                    if (right && (!report.passed || deciding.some((r) => !r.passed) || !checked.status.includes('passed'))) {
                        problems.push(`${file} does not pass in the page: ${checked.status}\n${indent(checked.text)}`);
                    }
                    const theirs = commandReport(env.command, program, source, languages !== null);
                    if (!right && (report.rows.every((r) => r.passed) || report.passed !== theirs.passed ||
                                   (!languages && checked.status.includes('passed every') !== theirs.passed))) {
                        problems.push(`${file}: every row passes in the page, or it says ${checked.status} ` +
                                      `where the command has it ${theirs.passed ? 'passed' : 'failed'}`);
                    }
                    problems.push(...reportDifferences(file, report, theirs));
                    const run = report.rows.length + skipped.length;
                    if (run !== theirs.rows.length || skipped.length !== 0) {
                        problems.push(`${file}: the page ran ${report.rows.length} rows and skipped ${skipped.length}, ` +
                                      `the command ran ${theirs.rows.length}`);
                    }
                    // The report as the command writes it, but for its first line, which names the
                    // file checked: a line a row, the screens of a failed one, the hints, the counts.
                    const text = commandText(env.command, program, source, languages !== null);
                    if (checked.text.replace(/^.*\n/, '') !== text.replace(/^.*\n/, '')) {
                        problems.push(`${file}: the page's report\n${indent(checked.text)}\nthe command's\n${indent(text)}`);
                    }
                    for (const [group, count] of Object.entries(theirs.groups)) {
                        const line = languages ? `${group}: ${count.rows} satırdan ${count.passed} geçti`
                            : `${group}: ${count.passed} of ${count.rows} passed`;
                        if (!checked.text.includes(line)) {
                            problems.push(`${file}: the report lacks "${line}"\n${indent(checked.text)}`);
                        }
                    }
                    for (const row of theirs.rows.filter((r) => !r.passed)) {
                        for (const hint of row.hints) {
                            if (!checked.text.includes(hint)) {
                                problems.push(`${file}: the report lacks the hint "${hint}"`);
                            }
                        }
                    }
                }
            } finally {
                await close();
            }
        }

        // random-largest: its row of drawn numbers runs 128 times with the date fixed, as the
        // command runs it. The C library here draws other numbers than glibc's, so the run that
        // fails may be another: a right solution passes, and one that never compares the last
        // number fails with the hint of a drawn row, and one that never seeds the generator with
        // the hint of the same numbers in every run, as by the command.
        const learners = path.join(env.source, 'tools', 'console-exercises', 'tests', 'learners', 'random-largest');
        const {page, close} = await freshPage(env);
        try {
            for (const [file, right, hint] of [['right-termios.c', true, null],
                                               ['wrong-largest-misses-last.c', false, 'its numbers are drawn: run '],
                                               ['wrong-no-srand.c', false, 'the same numbers in every run']]) {
                const source = path.join(learners, file);
                await typeSolution(page, 'random-largest', fs.readFileSync(source, 'utf8'));
                const checked = await checkInPage(page);
                if (!checked.answer) {
                    problems.push(`${file}: no report, the page says ${checked.status}\n${indent(checked.messages)}`);
                    continue;
                }
                console.log(`    ${file}: checked in ${checked.milliseconds} ms`);
                const {report, skipped} = checked.answer;
                const theirs = commandReport(env.command, 'random-largest', source);
                const hinted = hint !== null && report.rows.some((r) => r.hints.some((h) => h.startsWith(hint)));
                if (report.passed !== right || theirs.passed !== right || skipped.length !== 0 || hinted === right) {
                    problems.push(`${file}: the page says ${checked.status}, the command ${theirs.passed ? 'passed' : 'failed'}` +
                                  ` it\n${indent(checked.text)}`);
                }
            }
        } finally {
            await close();
        }
        return problems.length === 0 ? null : problems.join('\n');
    },

    // A check of a program that never ends ends within the check's time limit, every row failed as
    // the command fails it; a compile error shows as it does for "Compile here", without a report.
    async own_check_limits(env) {
        const {page, close} = await freshPage(env);
        const errors = env.errors.length;
        try {
            await typeSolution(page, 'text-length', 'int main(void)\n{\n    return x;\n}\n');
            let checked = await checkInPage(page);
            if (checked.answer || checked.text !== null || !checked.messages.includes("use of undeclared identifier 'x'") ||
                !checked.status.includes('did not compile')) {
                return `a compile error, checked: ${checked.status}\n${indent(checked.messages)}`;
            }
            await typeSolution(page, 'text-length', '#include <stdio.h>\n\nint main(void)\n{\n    printf("Enter a text:");\n' +
                                                    '    for (;;)\n        ;\n}\n');
            checked = await checkInPage(page);
            const limit = 10000;  // the command's, for all the rows at once
            if (!checked.answer || checked.milliseconds > limit + 8000) {
                return `an endless loop checked in ${checked.milliseconds} ms: ${checked.status}`;
            }
            const hint = 'it did not end within the time limit, and was stopped';
            const unstopped = checked.answer.report.rows.filter((r) => r.passed || !r.timed_out || !r.hints.includes(hint));
            return unstopped.length === 0 ? null
                : `an endless loop: rows ${unstopped.map((r) => r.name).join(', ')} not stopped by the limit\n${indent(checked.text)}`;
        } finally {
            await close();
            // Firefox reports each worker ended in the midst of its WebAssembly as this uncaught
            // exception of the page's (as for Stop, below), as late as the page's end.
            if (env.firefox) {
                env.errors.splice(errors, Infinity,
                                  ...env.errors.slice(errors).filter((e) => e !== 'uncaught exception: undefined'));
            }
        }
    },

    // A compile error shows the compiler's message, its place a link to the line in the editor;
    // an endless loop ends with Stop, and by the time limit; Ctrl-C stops a read.
    async own_errors_and_stops(env) {
        const {page, close} = await freshPage(env);
        const status = () => page.$eval('#status-text', (e) => e.textContent);
        try {
            await typeSolution(page, 'text-length', '#include <stdio.h>\n\nint main(void)\n{\n    return x;\n}\n');
            let compiled = await compileInPage(page);
            const message = "main.c:5:12: error: use of undeclared identifier 'x'";
            if (compiled.runs || !compiled.messages.includes(message) || !compiled.status.includes('did not compile')) {
                return `a compile error shows ${compiled.status}\n${indent(compiled.messages)}`;
            }
            await page.click('#compile-messages a');
            const at = await page.evaluate(() => {
                const view = site.editor().view;
                const head = view.state.selection.main.head;
                return {line: view.state.doc.lineAt(head).number, column: head - view.state.doc.lineAt(head).from + 1,
                        focused: view.hasFocus};
            });
            if (at.line !== 5 || at.column !== 12 || !at.focused) {
                return `the message's link leads to ${JSON.stringify(at)}`;
            }

            await typeSolution(page, 'text-length', '#include <stdio.h>\n\nint main(void)\n{\n    printf("looping");\n' +
                                                    '    for (;;)\n        ;\n}\n');
            compiled = await compileInPage(page);
            if (!compiled.runs) {
                return `the endless loop does not run: ${compiled.status}`;
            }
            const errors = env.errors.length;
            await page.click('#stop');
            let now = await state(page);
            if (!now.ended || now.status !== 130) {
                return `Stop in an endless loop: ${await status()}`;
            }
            await page.evaluate(() => {
                site.timeLimit.seconds = 1;
            });
            now = await again(page);
            if (now.status !== 124 || !(await status()).includes('1 s without waiting')) {
                return `the time limit: ${await status()}`;
            }
            // Firefox reports a worker ended in the midst of its WebAssembly, run through promise
            // integration, as this uncaught exception of the page's.
            if (env.firefox) {
                env.errors.splice(errors, Infinity,
                                  ...env.errors.slice(errors).filter((e) => e !== 'uncaught exception: undefined'));
            }

            await typeSolution(page, 'text-length', fs.readFileSync(path.join(solutions, 'text-length.c'), 'utf8'));
            compiled = await compileInPage(page);
            now = await settle(page, 0);
            await ctrl(page, 'c');
            now = await state(page);
            const shown = await screen(page);
            return now.ended && now.status === 130 && shown === 'Enter a text:^C' ? null
                : `Ctrl-C at a read: status ${now.status}, the terminal shows\n${indent(shown)}`;
        } finally {
            await close();
        }
    },

    // Once it has compiled, with the site kept, the page compiles and runs with the network gone.
    async own_offline(env) {
        const {page, close} = await freshPage(env);
        try {
            await typeSolution(page, 'text-length', fs.readFileSync(path.join(solutions, 'text-length.c'), 'utf8'));
            let compiled = await compileInPage(page);
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: compile_limit});
            await page.waitForFunction(() => !document.getElementById('offline-note').textContent.includes('…'));
            env.server.offline = true;
            await page.reload();
            await page.waitForFunction(() => window.site !== undefined);
            await page.evaluate(() => {
                location.hash = 'text-length';
            });
            await settle(page, 0);
            await page.click('#write');
            await page.waitForSelector('#editor .cm-content');
            compiled = await compileInPage(page);
            if (!compiled.runs) {
                return `offline, the compile says ${compiled.status}\n${indent(compiled.messages)}`;
            }
            let now = await settle(page, 0);
            await page.keyboard.type('ağ yok');
            await page.keyboard.press('Enter');
            now = await settle(page, now.waits);
            const shown = await screen(page);
            return now.ended && shown === 'Enter a text:ağ yok\nLength ofağ yok\n : 6' ? null
                : `offline, the program shows\n${indent(shown)}`;
        } finally {
            env.server.offline = false;
            await close();
        }
    },
});

// The page's accessibility as axe-core judges it by WCAG 2.1 AA and the 2.2 size of targets, in
// the list, with a program running and after its end, with the editor open, a compile error, a
// compiled program running and a check's report, and the README pages, in both languages at a
// desktop's width and a phone's.
async function accessibility(env) {
    const axe = fs.readFileSync(path.join(options.modules, 'axe-core/axe.min.js'), 'utf8');
    const problems = [];
    for (const [width, height] of [[1280, 800], [400, 800]]) {
        for (const languages of [['en-GB', 'en'], ['tr-TR', 'tr']]) {
            const {page, close} = await freshPage(env, {width, height, languages});
            try {
                await page.evaluate(axe);
                const judge = async (where) => {
                    // The standard's rules, and the landmarks that the list and the README pages had not.
                    const found = await page.evaluate(async () => {
                        const violations = [];
                        for (const runOnly of [
                            {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']},
                            {type: 'rule', values: ['region', 'landmark-one-main']},
                        ]) {
                            violations.push(...(await window.axe.run(document, {runOnly})).violations);
                        }
                        return violations.map((v) => `${v.id} (${v.help}): ` +
                                                     v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', '));
                    });
                    for (const violation of found) {
                        problems.push(`${width} px, ${languages[1]}, ${where}: ${violation}`);
                    }
                };
                await judge('the list');
                await page.click('a[href="#word-initials"]');
                let now = await settle(page, 0);
                await page.waitForFunction(() => document.querySelector('#about > div'));
                await judge('a running program');
                await page.keyboard.type('iki kelime');
                await page.keyboard.press('Enter');
                now = await settle(page, now.waits);
                await page.keyboard.press('k');
                now = await settle(page, now.waits);
                await judge('an ended program');
                await page.click('#write');
                await page.waitForSelector('#editor .cm-content');
                await judge('the editor of a solution');
                await typeSolution(page, 'word-initials', 'int main(void)\n{\n    return x;\n}\n');
                await compileInPage(page);
                await judge('a compile error');
                await typeSolution(page, 'word-initials', fs.readFileSync(path.join(solutions, 'word-initials.c'), 'utf8'));
                await compileInPage(page);
                await settle(page, 0);
                await judge('a compiled program running');
                await page.click('#check');
                await page.waitForFunction(() => !document.getElementById('check').disabled && site.lastCheck(),
                                           {timeout: compile_limit});
                await judge('a check\'s report');
                await page.goto(`${env.url}about/README.${languages[1]}.html`);
                await page.evaluate(axe);
                await judge('the pages\' README');
            } finally {
                await close();
            }
        }
    }
    return problems.length ? problems.join('\n') : null;
}

async function main() {
    const rows = loadRows(options.rows);
    const site = path.resolve(options.site);
    const server = await serve(site);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'browser-test-'));
    let browser;
    if (options.firefox) {
        browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: options.firefox,
            headless: true,
            userDataDir: profile,
        });
    } else {
        const args = ['--no-first-run', '--disable-gpu', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync', '--disable-extensions'];
        if (process.getuid && process.getuid() === 0) {
            args.push('--no-sandbox');  // Chromium's sandbox does not run as root
        }
        browser = await puppeteer.launch({
            executablePath: options.chromium,
            headless: true,
            userDataDir: profile,
            args,
        });
    }
    console.log(`in ${await browser.version()}`);
    let failed = 0;
    try {
        const page = await browser.newPage();
        await page.setViewport({width: 1400, height: 900});
        const pageErrors = [];
        page.on('pageerror', (e) => pageErrors.push(e.message));
        // Only the page's own server is asked for anything.
        await page.setRequestInterception(true);
        page.on('request', (request) => {
            // data: URLs are the page's own bytes, not a request over the network.
            const local = request.url().startsWith(`http://127.0.0.1:${server.address().port}/`) ||
                          request.url().startsWith('data:');
            if (!local) {
                pageErrors.push(`the page asked for ${request.url()}`);
            }
            local ? request.continue() : request.abort();
        });
        await page.goto(`http://127.0.0.1:${server.address().port}/`);
        const runnable = new Set(await page.evaluate(() => programs.map((p) => p.name)));
        const listed = await page.$$eval('nav li', (items) => items.length);
        if (listed !== 30) {
            console.log(`FAIL the page lists ${listed} programs`);
            failed++;
        }

        const began = Date.now();
        let passed = 0;
        let skipped = 0;
        const only = new RegExp(options.only || '');
        for (const row of rows.filter((r) => only.test(r.test))) {
            const why = untypable(row, runnable);
            if (why) {
                console.log(`skip ${row.test}: ${why}`);
                skipped++;
                continue;
            }
            let problem;
            try {
                problem = await runRow(page, row);
            } catch (e) {
                problem = String(e);
            }
            if (problem) {
                console.log(`FAIL ${row.test} (${row.program})\n${problem}`);
                failed++;
            } else {
                passed++;
            }
        }
        console.log(`${passed} rows passed, ${failed} failed, ${skipped} skipped, ` +
                    `in ${((Date.now() - began) / 1000).toFixed(1)} s`);

        const cases = new RegExp(options.cases || '');
        for (const [name, check] of Object.entries(checks).filter(([n]) => cases.test(n))) {
            let problem;
            try {
                problem = await check(page);
            } catch (e) {
                problem = String(e);
            }
            console.log(problem ? `FAIL ${name}\n${problem}` : `pass ${name}`);
            failed += problem ? 1 : 0;
        }

        const env = {browser, url: `http://127.0.0.1:${server.address().port}/`, server, site, rows, runnable,
                     source: path.resolve(options.source),
                     command: path.resolve(options.command), firefox: !!options.firefox, errors: pageErrors};
        for (const [name, check] of Object.entries(pageCases).filter(([n]) => cases.test(n))) {
            let problem;
            try {
                problem = await check(env);
            } catch (e) {
                problem = String(e);
            }
            console.log(problem ? `FAIL ${name}\n${problem}` : `pass ${name}`);
            failed += problem ? 1 : 0;
        }
        if (cases.test('accessibility')) {
            let problem;
            try {
                problem = await accessibility(env);
            } catch (e) {
                problem = String(e);
            }
            console.log(problem ? `FAIL accessibility\n${problem}` : 'pass accessibility');
            failed += problem ? 1 : 0;
        }
        for (const url of server.missing) {
            pageErrors.push(`the page asked for ${url}, which the site does not have`);
        }

        if (options.screenshot) {
            let now = await start(page, 'letter-counter');
            for (const line of ['Bugün hava çok güzel', 'ü', 'Işık ılık', 'ı']) {
                await page.keyboard.type(line);
                await page.keyboard.press('Enter');
                now = await settle(page, now.waits);
            }
            await page.keyboard.type('ılık süt');
            await page.screenshot({path: options.screenshot});
            console.log(`screenshot in ${options.screenshot}`);
        }
        for (const e of pageErrors) {
            console.log(`FAIL on the page: ${e}`);
            failed++;
        }
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
    process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
