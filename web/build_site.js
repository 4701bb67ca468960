// Finishes the site at build time, after the build has copied the page, the terminal and the
// programs into it: writes the list of programs (programs.js) from the build's programs.tsv; for
// every program its source, highlighted, and its page in English and Turkish rendered as HTML
// (programs/<name>.about.json), and its rows for a check (programs/<name>.rows.json);
// docs/programs/README.md as pages of their own (about/); and the service worker (sw.js), with the
// list of the site's files and a version made from their contents, so that a new build replaces
// what a browser keeps for offline use.
//
// usage: node build_site.js SITE PROGRAMS_TSV SOURCE_DIR NODE_MODULES
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const [site, programsTsv, sourceDir, modules] = process.argv.slice(2);
const {Marked} = require(path.join(modules, 'marked'));
const hljs = require(path.join(modules, 'highlight.js/lib/core'));
hljs.registerLanguage('cpp', require(path.join(modules, 'highlight.js/lib/languages/cpp')));

const languages = ['en', 'tr'];
const programs = fs.readFileSync(programsTsv, 'utf8').split('\n').filter(Boolean).map((row) => {
    const [name, group, what] = row.split('\t');
    return {name, group, what};
});
const names = new Set(programs.map((p) => p.name));

function escape(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// A Markdown converter for the pages in `language`: links to a program's page run that program,
// links to its source show that file beside the terminal, and links to the pages' README go to
// its page in the same language. A transcript shows what is typed (`«...»`) as keys. Blocks of code
// take the keyboard's focus, so that the arrow keys scroll one that is wider than the window.
function converter(language) {
    const marked = new Marked({gfm: true});
    marked.use({
        renderer: {
            link({href, title, tokens}) {
                const text = this.parser.parseInline(tokens);
                const source = href.match(/^\.\.\/\.\.\/[a-z]+\/([a-z-]+)\/([\w.-]+)$/);
                const page = href.match(/^([a-z-]+)\.md(#.*)?$/);
                let target = href;
                let extra = '';
                if (source && names.has(source[1])) {
                    target = `#${source[1]}`;
                    extra = ` data-source="${escape(source[2])}"`;
                } else if (page && names.has(page[1])) {
                    target = `#${page[1]}`;
                } else if (page && page[1] === 'README') {
                    target = `about/README.${language}.html${page[2] || ''}`;
                }
                const titled = title ? ` title="${escape(title)}"` : '';
                return `<a href="${escape(target)}"${titled}${extra}>${text}</a>`;
            },
            code({text, lang}) {
                if (lang === 'transcript') {
                    const shown = escape(text).replace(/«([^»]*)»/g, '<kbd>$1</kbd>')
                        .replace(/‹([^›]*)›/g, '<kbd class="key">$1</kbd>');
                    return `<pre class="transcript" tabindex="0">${shown}</pre>\n`;
                }
                if (lang === 'cpp' || lang === 'c++') {
                    return `<pre tabindex="0"><code class="hljs">${hljs.highlight(text, {language: 'cpp'}).value}</code></pre>\n`;
                }
                return `<pre tabindex="0"><code>${escape(text)}</code></pre>\n`;
            },
        },
    });
    return marked;
}
const convert = Object.fromEntries(languages.map((l) => [l, converter(l)]));

// A page in `language`, from docs/programs/tr/ for Turkish, or the English one when it has none.
function page(name, language) {
    const english = path.join(sourceDir, 'docs/programs', `${name}.md`);
    const translated = path.join(sourceDir, 'docs/programs/tr', `${name}.md`);
    const file = language === 'en' ? english : translated;
    if (fs.existsSync(file)) {
        return {html: convert[language].parse(fs.readFileSync(file, 'utf8')), fallback: false};
    }
    if (fs.existsSync(english)) {
        return {html: convert[language].parse(fs.readFileSync(english, 'utf8')), fallback: true};
    }
    return null;
}

// The files of a program's folder, main.cpp first.
function sources(program) {
    const folder = path.join(sourceDir, program.group, program.name);
    const files = fs.readdirSync(folder).filter((f) => /\.(cpp|hpp|h)$/.test(f)).sort((a, b) => {
        return (a === 'main.cpp' ? -1 : b === 'main.cpp' ? 1 : a.localeCompare(b));
    });
    return files.map((file) => {
        const text = fs.readFileSync(path.join(folder, file), 'utf8');
        return {file, html: hljs.highlight(text, {language: 'cpp'}).value};
    });
}

fs.mkdirSync(path.join(site, 'about'), {recursive: true});
for (const program of programs) {
    const about = {source: sources(program), page: {}};
    for (const language of languages) {
        about.page[language] = page(program.name, language);
    }
    fs.writeFileSync(path.join(site, 'programs', `${program.name}.about.json`), JSON.stringify(about));
}

// Each program's rows, for a check in the page: the rows of rows/rows.json, which the command's
// data file holds as they are (programs/<name>.rows.json, {"rows": [...]}).
const rows = JSON.parse(fs.readFileSync(path.join(sourceDir, 'rows/rows.json'), 'utf8')).rows;
for (const program of programs) {
    fs.writeFileSync(path.join(site, 'programs', `${program.name}.rows.json`),
                     JSON.stringify({rows: rows.filter((r) => r.program === program.name)}));
}

// The pages' README (how to read a transcript), as a page of its own in each language.
for (const language of languages) {
    const english = path.join(sourceDir, 'docs/programs/README.md');
    const translated = path.join(sourceDir, 'docs/programs/tr/README.md');
    const file = language === 'tr' && fs.existsSync(translated) ? translated : english;
    if (!fs.existsSync(file)) {
        continue;
    }
    const lang = file === english ? 'en' : language;
    const title = language === 'tr' ? 'Konsol alıştırmaları' : 'Console exercises';
    fs.writeFileSync(path.join(site, 'about', `README.${language}.html`),
                     `<!DOCTYPE html>\n<html lang="${lang}">\n<head>\n<meta charset="utf-8">\n` +
                     '<meta name="viewport" content="width=device-width, initial-scale=1">\n' +
                     `<title>${title}</title>\n<link rel="icon" href="../favicon.svg">\n` +
                     '<link rel="stylesheet" href="../style.css">\n</head>\n<body class="about">\n' +
                     `<header><p><a href="../index.html">${title}</a></p></header>\n<main>\n` +
                     convert[language].parse(fs.readFileSync(file, 'utf8')) + '</main>\n</body>\n</html>\n');
}

fs.writeFileSync(path.join(site, 'programs.js'),
                 '// The programs on the page, from the build\'s list of programs.\n' +
                 `const programs = ${JSON.stringify(programs, null, 1)};\n`);

// The service worker last, over every file but itself.
function walk(dir) {
    return fs.readdirSync(dir, {withFileTypes: true}).flatMap((entry) => {
        const full = path.join(dir, entry.name);
        return entry.isDirectory() ? walk(full) : [full];
    });
}
const files = walk(site).map((f) => path.relative(site, f).split(path.sep).join('/'))
    .filter((f) => f !== 'sw.js' && !f.startsWith('compiler/')).sort();
const hash = crypto.createHash('sha256');
for (const file of files) {
    hash.update(file).update('\0').update(fs.readFileSync(path.join(site, file)));
}
const worker = fs.readFileSync(path.join(site, 'sw.template.js'), 'utf8')
    .replace('@VERSION@', hash.digest('hex').slice(0, 16))
    .replace('@FILES@', JSON.stringify(['./', ...files.filter((f) => f !== 'sw.template.js')]));
fs.writeFileSync(path.join(site, 'sw.js'), worker);
fs.rmSync(path.join(site, 'sw.template.js'));
