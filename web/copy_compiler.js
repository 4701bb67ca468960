// Copies the compiler (clang and lld for wasm32-wasi, from npm's @yowasp/clang) into the site's
// compiler/ folder, with its system headers and libraries cut to what C needs (no C++ library,
// which is most of them), and the licences of clang, lld and the C library; compiler.js tells the
// page its version and size. The page loads it only when the learner asks to compile.
//
// usage: node copy_compiler.js NODE_MODULES SOURCE_DIR SITE
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [modules, sourceDir, site] = process.argv.slice(2);
const from = path.join(modules, '@yowasp/clang');
const {version} = JSON.parse(fs.readFileSync(path.join(from, 'package.json'), 'utf8'));
const dir = path.join(site, 'compiler');
fs.mkdirSync(dir, {recursive: true});

const files = fs.readdirSync(path.join(from, 'gen')).filter((f) => f === 'bundle.js' || f.endsWith('.wasm'));
for (const file of files) {
    fs.copyFileSync(path.join(from, 'gen', file), path.join(dir, file));
}

// A tar archive is a 512-byte header for each entry (its name at 0, its prefix at 345, its size in
// octal at 124), then the entry's data in whole blocks; two zero blocks end it.
function cut(tar, keep) {
    const kept = [];
    for (let at = 0; at + 512 <= tar.length;) {
        const header = tar.subarray(at, at + 512);
        if (header.every((b) => b === 0)) {
            break;
        }
        const field = (start, length) => header.subarray(start, start + length).toString('latin1').replace(/\0.*$/s, '');
        const name = [field(345, 155), field(0, 100)].filter(Boolean).join('/');
        const size = parseInt(field(124, 12).trim() || '0', 8);
        const end = at + 512 + Math.ceil(size / 512) * 512;
        if (keep(name)) {
            kept.push(tar.subarray(at, end));
        }
        at = end;
    }
    kept.push(Buffer.alloc(1024));
    return Buffer.concat(kept);
}
const cxx = /^(include\/c\+\+\/|share\/libc\+\+|lib\/wasm32-wasip1\/libc\+\+)/;
const resources = 'llvm-resources.tar';
fs.writeFileSync(path.join(dir, resources),
                 cut(fs.readFileSync(path.join(from, 'gen', resources)), (name) => !cxx.test(name)));
files.push(resources);

// What every learner's program is compiled with: the terminal's termios and the flush before a read.
const own = ['termios.h', 'terminal.c'];
for (const file of own) {
    fs.copyFileSync(path.join(sourceDir, 'site/compiler', file), path.join(dir, file));
}
for (const licence of fs.readdirSync(path.join(sourceDir, 'compiler-licences'))) {
    fs.copyFileSync(path.join(sourceDir, 'compiler-licences', licence), path.join(dir, licence));
}

const all = [...files, ...own];
const bytes = all.reduce((sum, file) => sum + fs.statSync(path.join(dir, file)).size, 0);
fs.writeFileSync(path.join(site, 'compiler.js'),
                 '// The compiler that the page loads when asked to: its version, files and size.\n' +
                 `const compiler = ${JSON.stringify({version, files: all, bytes})};\n`);
