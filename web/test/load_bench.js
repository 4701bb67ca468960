// What the page costs to open: the bytes transferred, gzipped as a static host sends them, for the
// list and one program, and the time from the start of the page's load to the program's first
// prompt (the first time it waits for a line), in headless Chromium with an empty cache; and the
// bytes of the list alone, in the first 5 s of its first visit. Prints a Markdown table with the
// targets beside the figures; a measurement, not a test.
//
// usage: node load_bench.js --site DIR --modules DIR --chromium PATH
//                           [--program NAME] [--runs N] [--baseline-bytes N --baseline-ms N]
//                           [--baseline-list-bytes N]
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const options = {program: 'letter-counter', runs: '15'};
for (let i = 2; i + 1 < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const required of ['site', 'modules', 'chromium']) {
    if (!options[required]) {
        console.error(`load_bench.js: --${required} is missing`);
        process.exit(2);
    }
}
const puppeteer = require(path.resolve(options.modules, 'puppeteer-core'));
const root = path.resolve(options.site);

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css',
    '.svg': 'image/svg+xml',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
};

// The site gzipped once per file, as a static host with compression sends it; every response's
// size is added up per load.
let sent = 0;
const cache = new Map();
function serve() {
    const server = http.createServer((request, response) => {
        let file = path.join(root, decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
        if (file.endsWith(path.sep)) {
            file += 'index.html';
        }
        if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        if (!cache.has(file)) {
            cache.set(file, zlib.gzipSync(fs.readFileSync(file)));
        }
        const body = cache.get(file);
        sent += body.length;
        response.writeHead(200, {
            'content-type': types[path.extname(file)] || 'application/octet-stream',
            'content-encoding': 'gzip',
            'cache-control': 'no-store',
        });
        response.end(body);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
    const server = await serve();
    const url = `http://127.0.0.1:${server.address().port}/#${options.program}`;
    const args = ['--no-first-run', '--disable-gpu', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--disable-extensions'];
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');
    }
    const times = [];
    const bytes = [];
    const listBytes = [];
    for (let run = 0; run < Number(options.runs); run++) {
        // A new profile for every load: nothing cached, no service worker from the last one.
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'load-bench-'));
        const browser = await puppeteer.launch({executablePath: options.chromium, headless: true,
                                                userDataDir: profile, args});
        try {
            const page = await browser.newPage();
            await page.setViewport({width: 1280, height: 800});
            // The list first, in a context of its own, so that nothing of the program's load (its
            // service worker keeping the site) is counted with it.
            const context = await browser.createBrowserContext();
            const list = await context.newPage();
            sent = 0;
            await list.goto(url.replace(/#.*/, ''));
            await new Promise((resolve) => setTimeout(resolve, 5000));
            listBytes.push(sent);
            await context.close();
            sent = 0;
            await page.goto(url);
            await page.waitForFunction(() => window.site && site.tty.waits > 0, {timeout: 20000, polling: 2});
            times.push(await page.evaluate(() => performance.now()));
            bytes.push(sent);
        } finally {
            await browser.close();
            fs.rmSync(profile, {recursive: true, force: true});
        }
    }
    server.close();
    const kb = median(bytes) / 1000;
    const ms = median(times);
    console.log(`| ${options.program}, ${times.length} loads | figure | target |`);
    console.log('|---|---:|---:|');
    const bytesTarget = options['baseline-bytes'] ? `≤ ${(1.5 * options['baseline-bytes'] / 1000).toFixed(0)} KB` : '';
    const msTarget = options['baseline-ms'] ? `≤ ${(1.2 * options['baseline-ms']).toFixed(0)} ms` : '';
    console.log(`| transferred, gzipped (list and program) | ${kb.toFixed(1)} KB | ${bytesTarget} |`);
    const listTarget = options['baseline-list-bytes'] ? `≤ ${(1.1 * options['baseline-list-bytes'] / 1000).toFixed(0)} KB` : '';
    console.log(`| transferred, gzipped (the list alone, its first 5 s) | ${(median(listBytes) / 1000).toFixed(1)} KB | ${listTarget} |`);
    console.log(`| load to the first prompt, median | ${ms.toFixed(0)} ms | ${msTarget} |`);
    console.log(`| load to the first prompt, fastest and slowest | ${Math.min(...times).toFixed(0)}, ` +
                `${Math.max(...times).toFixed(0)} ms | |`);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
