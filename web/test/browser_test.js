// The web page in a real browser: every row of the dialogue tables, typed into the page's terminal
// in headless Chromium, and the line editing, the key wait, type-ahead and Ctrl-C on their own.
//
// A row's script is typed a line at a time, each when the program waits for it, followed by Enter
// (a last line without a line break by Ctrl-D, which hands it over as it is); when the script is
// used up, Ctrl-D at the start of a line ends the input; a key wait gets one key. What the terminal
// then shows is compared with the row's output as a terminal shows it: the row's standard output
// and standard error, in the pieces that the program wrote between its waits (the page records
// how many bytes of each it wrote, and in which order), with the echo of each typed line at the
// wait it answered, shown on a second terminal of the same size. As on any terminal, a diagnostic
// starts on a line of its own where the cursor stood inside a line, and a program whose last
// output or echo left the cursor inside a line has that line ended as it exits: both line breaks
// are the library's, beyond the table's bytes, and the cursor's place is compared too.
//
// usage: node browser_test.js --site DIR --dialogues FILE --modules DIR
//                             (--chromium PATH | --firefox PATH)
//                             [--screenshot FILE] [--only REGEX (of the rows' test names)]
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const required of ['site', 'dialogues', 'modules', options.firefox ? 'firefox' : 'chromium']) {
    if (!options[required]) {
        console.error(`browser_test.js: --${required} is missing`);
        process.exit(2);
    }
}
const puppeteer = require(path.resolve(options.modules, 'puppeteer-core'));

const wait_limit = 10000;  // for any one step of a program, in milliseconds

// The site, served on localhost as by any static host.
function serve(root) {
    const types = {
        '.html': 'text/html; charset=utf-8',
        '.js': 'text/javascript; charset=utf-8',
        '.css': 'text/css',
        '.wasm': 'application/wasm',
        '.md': 'text/plain; charset=utf-8',
    };
    const server = http.createServer((request, response) => {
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
                response.writeHead(404).end();
                return;
            }
            response.writeHead(200, {'content-type': types[path.extname(file)] || 'application/octet-stream'});
            response.end(data);
        });
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A byte string of the JSON tables (one character per byte) as bytes.
function bytes(text) {
    return Buffer.from(text, 'latin1');
}

// Why a row cannot be typed on a terminal, or null.
function untypable(row, runnable) {
    if (!runnable.has(row.program)) {
        return `${row.program} is not on the page`;
    }
    const input = bytes(row.input);
    try {
        new TextDecoder('utf-8', {fatal: true}).decode(input);
    } catch {
        return 'its input is not UTF-8, and a terminal types characters';
    }
    if (/[\x00-\x08\x0b-\x1f\x7f]/.test(row.input)) {
        return 'its input holds control characters, which a terminal takes as editing keys';
    }
    return null;
}

// The script as typed: its lines, each entered with Enter, or with Ctrl-D when it has no line
// break.
function typedLines(row) {
    const text = bytes(row.input).toString('utf8');
    const lines = text.split('\n');
    const last = lines.pop();
    const typed = lines.map((line) => ({text: line, end: 'Enter'}));
    if (last !== '') {
        typed.push({text: last, end: 'Ctrl-D'});
    }
    return typed;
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

// What the program does now, once the terminal has shown all it was given.
function state(page) {
    return page.evaluate(async () => {
        await new Promise((resolve) => site.term.write('', resolve));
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

// Bytes with their line breaks as a terminal writes them.
function onScreen(data) {
    return Buffer.from(data.toString('latin1').replace(/\n/g, '\r\n'), 'latin1');
}

// Runs one row; returns null when it passes, or what went wrong.
async function runRow(page, row) {
    const lines = typedLines(row);
    const echoes = [];  // what each answered wait echoes
    let now = await start(page, row.program);
    while (!now.ended) {
        if (now.waiting === 'key') {
            await page.keyboard.press('k');
            echoes.push('');
        } else if (lines.length === 0) {
            await ctrl(page, 'd');
            echoes.push('');
        } else {
            const line = lines.shift();
            await page.keyboard.type(line.text);
            if (line.end === 'Enter') {
                await page.keyboard.press('Enter');
                echoes.push(line.text + '\r\n');
            } else {
                await ctrl(page, 'd');
                echoes.push(line.text);
            }
        }
        now = await settle(page, now.waits);
    }

    // The row's output and error in the pieces the program wrote them, and the echoes, following
    // whether the cursor stands inside a line: after output or an echo that did not end one.
    const output = bytes(row.output);
    const error = bytes(row.error);
    let out = 0;
    let err = 0;
    let answered = 0;
    let written = 0;   // bytes the page got on standard output
    let diagnosed = 0; // and on standard error
    let breaks = 0;    // line breaks that diagnostics start with
    let inside = false;
    const pieces = [];
    for (const event of now.transcript) {
        if (event.out !== undefined) {
            const piece = output.subarray(out, out + event.out);
            pieces.push(onScreen(piece));
            out += piece.length;
            written += event.out;
            inside = piece.length > 0 ? piece[piece.length - 1] !== 10 : inside;
        } else if (event.err !== undefined) {
            // Diagnostics that follow each other come as one piece; only the first can need the
            // line break, as each ends its line.
            const needed = inside ? 1 : 0;
            const piece = error.subarray(err, err + event.err - needed);
            pieces.push(Buffer.from(needed ? '\r\n' : ''), onScreen(piece));
            err += piece.length;
            diagnosed += event.err;
            breaks += needed;
            inside = false;
        } else {
            const echo = echoes[answered++] || '';
            pieces.push(Buffer.from(echo, 'utf8'));
            inside = echo === '' ? inside : !echo.endsWith('\n');
        }
    }
    const ending = inside ? 1 : 0;  // the line end at exit
    pieces.push(Buffer.from(ending ? '\r\n' : ''));
    const problems = [];
    if (out !== output.length || written !== out + ending) {
        problems.push(`wrote ${written} bytes of output where the table has ${output.length}` +
                      (ending ? ', and the line end at exit one more' : ''));
    }
    if (err !== error.length || diagnosed !== err + breaks) {
        problems.push(`wrote ${diagnosed} bytes to standard error where the table has ${error.length}` +
                      (breaks ? `, and the line breaks before diagnostics ${breaks} more` : ''));
    }
    if (now.status !== row.status) {
        problems.push(`ended with status ${now.status} where the table has ${row.status}`);
    }
    const expected = await shown(page, Buffer.concat(pieces));
    const got = await screen(page, true);
    if (got !== expected) {
        problems.push(`the terminal shows\n${indent(got)}\nwhere it should show\n${indent(expected)}`);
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

// Each program's page, where docs/ has one, shows from its link as the text of its file.
async function checkProgramPages(page, site) {
    const entries = await page.evaluate(() => programs.filter((p) => p.doc));
    for (const entry of entries) {
        await page.click(`a.doc[href="${entry.doc}"]`);
        await page.waitForFunction(() => !document.getElementById('doc').hidden);
        const shown = await page.$eval('#doc pre', (e) => e.textContent);
        await page.click('#close-doc');
        if (shown !== fs.readFileSync(path.join(site, entry.doc), 'utf8')) {
            return `${entry.name}'s page shows\n${indent(shown)}`;
        }
    }
    return null;
}

async function main() {
    const rows = JSON.parse(fs.readFileSync(options.dialogues, 'latin1'));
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
            const local = request.url().startsWith(`http://127.0.0.1:${server.address().port}/`);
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

        const pages = await checkProgramPages(page, site);
        console.log(pages ? `FAIL program pages\n${pages}` : 'pass program pages');
        failed += pages ? 1 : 0;

        for (const [name, check] of Object.entries(checks)) {
            let problem;
            try {
                problem = await check(page);
            } catch (e) {
                problem = String(e);
            }
            console.log(problem ? `FAIL ${name}\n${problem}` : `pass ${name}`);
            failed += problem ? 1 : 0;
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
