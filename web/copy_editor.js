// Copies the editor's ES modules from npm into the site, one file for each package, with its
// licence; the page's import map (index.html) names them. The browser loads them as they are:
// the packages are written as modules for it, so no bundler is needed.
//
// usage: node copy_editor.js NODE_MODULES DIR
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [modules, dir] = process.argv.slice(2);
const packages = ['codemirror', '@codemirror/autocomplete', '@codemirror/commands', '@codemirror/lang-cpp',
                  '@codemirror/language', '@codemirror/lint', '@codemirror/search', '@codemirror/state',
                  '@codemirror/streamparser', '@codemirror/view', '@lezer/common', '@lezer/cpp',
                  '@lezer/highlight', '@lezer/lr', '@marijn/find-cluster-break', 'crelt', 'style-mod',
                  'w3c-keyname'];
fs.mkdirSync(dir, {recursive: true});
for (const name of packages) {
    const folder = path.join(modules, name);
    const manifest = JSON.parse(fs.readFileSync(path.join(folder, 'package.json'), 'utf8'));
    const file = name.replace('/', '-');
    fs.copyFileSync(path.join(folder, manifest.module || manifest.main), path.join(dir, `${file}.js`));
    const licence = fs.readdirSync(folder).find((f) => /^licen[cs]e/i.test(f));
    if (!licence) {
        throw new Error(`${name} has no licence file`);
    }
    fs.copyFileSync(path.join(folder, licence), path.join(dir, `${file}.LICENSE`));
}
