// The command's Turkish messages for the page's check: po/tr.po as JSON, {English: Turkish},
// which the page hands to its judge when it shows Turkish.
//
// usage: node catalogue.js PO_FILE OUT_FILE
'use strict';

const fs = require('node:fs');

const [po, out] = process.argv.slice(2);
const messages = {};
let entry = null;
let field = null;
// A quoted string of a .po file is a C string; its escapes are those of JSON's strings.
const finish = () => {
    if (entry && entry.msgid && entry.msgstr) {
        messages[entry.msgid] = entry.msgstr;
    }
};
for (const line of fs.readFileSync(po, 'utf8').split('\n')) {
    const start = line.match(/^(msgid|msgstr) (".*")$/);
    if (start) {
        if (start[1] === 'msgid') {
            finish();
            entry = {msgid: '', msgstr: ''};
        }
        field = start[1];
        entry[field] += JSON.parse(start[2]);
    } else if (/^".*"$/.test(line) && entry && field) {
        entry[field] += JSON.parse(line);
    } else if (!line.startsWith('#')) {
        field = null;
    }
}
finish();
fs.writeFileSync(out, JSON.stringify(messages));
