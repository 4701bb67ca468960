// What "Compile here" costs a learner: the time from the press to the compiled program's first
// prompt (the first time it waits for a line), cold (a new profile: the compiler fetched from a
// server on this machine, compiled and started) and warm (the same page's next compile), in
// headless Chromium or Firefox ESR, for a solution of text-length; then "Check" of the same
// solution, from the press to the report (its 7 rows, the compile warm), the first check of the
// page (the judge's module fetched and started) and the next. Prints the median and the range of
// each; a measurement, not a test.
//
// usage: node compile_bench.js --site DIR --modules DIR (--chromium PATH | --firefox PATH) [--runs N]
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const options = {runs: '5'};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const required of ['site', 'modules']) {
    if (!options[required] || !(options.chromium || options.firefox)) {
        console.error('usage: node compile_bench.js --site DIR --modules DIR (--chromium PATH | --firefox PATH) [--runs N]');
        process.exit(2);
    }
}
const puppeteer = require(path.resolve(options.modules, 'puppeteer-core'));
const root = path.resolve(options.site);
const source = fs.readFileSync(path.join(__dirname, 'solutions', 'text-length.c'), 'utf8');
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css',
               '.wasm': 'application/wasm', '.json': 'application/json', '.svg': 'image/svg+xml'};

function serve() {
    const server = http.createServer((request, response) => {
        let file = path.join(root, decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
        if (file.endsWith(path.sep)) {
            file += 'index.html';
        }
        fs.readFile(file, (error, data) => {
            if (error || !file.startsWith(root)) {
                response.writeHead(404).end();
                return;
            }
            response.writeHead(200, {'content-type': types[path.extname(file)] || 'application/octet-stream'});
            response.end(data);
        });
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// "Compile here" pressed, to the program's first wait for a line: milliseconds.
async function compileToPrompt(page) {
    const runs = await page.evaluate(() => site.runs);
    const began = Date.now();
    await page.click('#compile');
    await page.waitForFunction((before) => site.runs > before && site.current().own && site.tty.waiting === 'line',
                               {timeout: 180000, polling: 5}, runs);
    return Date.now() - began;
}

// "Check" pressed, to its report: milliseconds.
async function checkToReport(page) {
    const before = await page.evaluate(() => site.lastCheck());
    const began = Date.now();
    await page.click('#check');
    await page.waitForFunction((last) => site.lastCheck() !== last && !document.getElementById('check').disabled,
                               {timeout: 180000, polling: 5}, before);
    return Date.now() - began;
}

function summary(list) {
    const sorted = [...list].sort((a, b) => a - b);
    return `${sorted[Math.floor(sorted.length / 2)]} ms (${sorted[0]} to ${sorted[sorted.length - 1]})`;
}

async function main() {
    const server = await serve();
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'compile-bench-'));
    const browser = options.firefox
        ? await puppeteer.launch({browser: 'firefox', executablePath: options.firefox, headless: true, userDataDir: profile})
        : await puppeteer.launch({executablePath: options.chromium, headless: true, userDataDir: profile,
                                  args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []});
    const version = await browser.version();
    const cold = [];
    const warm = [];
    const firstCheck = [];
    const nextCheck = [];
    try {
        for (let run = 0; run < Number(options.runs); run++) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.goto(`http://127.0.0.1:${server.address().port}/#text-length`);
            await page.waitForFunction(() => window.site !== undefined && site.tty.waiting === 'line');
            await page.click('#write');
            await page.waitForSelector('#editor .cm-content');
            await page.evaluate((text) => {
                const view = site.editor().view;
                view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: text}});
            }, source);
            cold.push(await compileToPrompt(page));
            warm.push(await compileToPrompt(page));
            firstCheck.push(await checkToReport(page));
            nextCheck.push(await checkToReport(page));
            await context.close();
        }
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
    console.log(`| ${version} | ${summary(cold)} | ${summary(warm)} | ${summary(firstCheck)} | ${summary(nextCheck)} |`);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
