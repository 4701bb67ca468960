// The terminal's line discipline between xterm.js and a running program, as a POSIX terminal's in
// its usual mode. Typed characters are echoed and collect in the line being edited: Backspace
// takes back one character (not one byte), Ctrl-U the whole line, Enter hands the line to the
// program, and Ctrl-D hands over what the line holds without a line break, or, at the start of a
// line, the end of input. A read gets at most one line. Keys typed while the program is busy wait
// here, echoed, until it reads them or discards them. The key wait takes one key, unechoed.
// Ctrl-C, outside the key wait, stops the program.
'use strict';

class LineDiscipline {
    constructor(term) {
        this.term = term;
        this.encoder = new TextEncoder();
        term.onData((data) => this.receive(data));
        this.reset(null);
    }

    // Starts over for a new run; `program` gets stop() when Ctrl-C ends it.
    reset(program) {
        this.program = program;
        this.entered = [];       // bytes handed over and not yet read; null marks an end of input
        this.line = [];          // the line being edited: its characters and the columns each took
        this.column = 0;         // the cursor's column, as far as what was written tells
        this.reader = null;      // a read waiting for input: {size, done}
        this.keyReader = null;   // the key wait, waiting for a key
        this.transcript = [];    // what was written and when the program waited, for the tests
        this.waits = 0;          // how often the program has waited for keys
    }

    // The program has ended: keys typed from now on go nowhere.
    detach() {
        this.program = null;
        this.reader = null;
        this.keyReader = null;
        this.discard();
    }

    // What the program is waiting for: 'line', 'key', or null while it runs or after it ended.
    get waiting() {
        return this.reader ? 'line' : this.keyReader ? 'key' : null;
    }

    // A read of up to `size` bytes; done(bytes) is called with them, empty at the end of input.
    read(size, done) {
        this.reader = {size, done};
        if (this.entered.length === 0) {
            this.note({wait: 'line'});
        }
        this.serve();
    }

    // The key wait; done() is called when a key has been taken.
    readKey(done) {
        if (this.entered.length > 0) {
            // Typed ahead and entered: its first key is the one.
            if (this.entered[0] === null) {
                this.entered.shift();
            } else {
                this.entered.splice(0, keyLength(this.entered));
            }
            done();
        } else if (this.line.length > 0) {
            this.line.shift();  // typed ahead, not entered: as a terminal leaving line mode does
            done();
        } else {
            this.keyReader = done;
            this.note({wait: 'key'});
        }
    }

    // Whether the next read takes what is here at once: entered ahead, and so echoed before
    // whatever the program has written since.
    typedAhead() {
        return this.entered.length > 0;
    }

    discard() {
        this.entered = [];
        this.line = [];
    }

    // Program output: line breaks as CR LF; standard error in red.
    write(bytes, error) {
        this.note(error ? {err: bytes.length} : {out: bytes.length});
        const shown = [];
        for (const byte of bytes) {
            if (byte === 10) {
                shown.push(13);
            }
            shown.push(byte);
        }
        this.follow(bytes);
        if (error) {
            this.term.write('\x1b[91m');
            this.term.write(Uint8Array.from(shown));
            this.term.write('\x1b[39m');
        } else {
            this.term.write(Uint8Array.from(shown));
        }
    }

    // Follows the cursor's column through what is written: for taking back a Tab.
    follow(bytes) {
        for (const byte of bytes) {
            if (byte === 10 || byte === 13) {
                this.column = 0;
            } else if (byte === 8) {
                this.column = Math.max(this.column - 1, 0);
            } else if (byte === 9) {
                this.column = Math.min(this.column - (this.column % 8) + 8, this.term.cols - 1);
            } else if (byte >= 0x20 && (byte < 0x80 || byte >= 0xc0)) {
                this.column = this.column + 1 < this.term.cols ? this.column + 1 : 0;
            }
        }
    }

    echo(text) {
        this.follow(this.encoder.encode(text));
        this.term.write(text);
    }

    // Takes back the last character of the line being edited.
    erase() {
        const {width} = this.line.pop();
        this.echo(width === 0 ? '' : '\b'.repeat(width - 1) + '\b \b');
    }

    note(event) {
        if (event.wait) {
            this.waits++;
        }
        const last = this.transcript[this.transcript.length - 1];
        if (last && event.out !== undefined && last.out !== undefined) {
            last.out += event.out;
        } else if (last && event.err !== undefined && last.err !== undefined) {
            last.err += event.err;
        } else {
            this.transcript.push(event);
        }
    }

    // Takes in all the keys that came together before the program runs on, so that what it
    // reads or discards next is all that has been typed, as on a terminal.
    receive(data) {
        if (!this.program) {
            return;  // no program runs: nothing to type to
        }
        let keyDone = null;
        for (const key of splitKeys(data)) {
            if (this.keyReader && !keyDone) {
                keyDone = this.keyReader;
                this.keyReader = null;
            } else {
                this.edit(key);
            }
        }
        if (keyDone) {
            resume(keyDone);
        } else {
            this.serve();
        }
    }

    edit(key) {
        switch (key) {
        case '\r':
        case '\n':
            this.echo('\r\n');
            this.hand(this.text() + '\n');
            return;
        case '\x7f':
        case '\b':
            if (this.line.length > 0) {
                this.erase();
            }
            return;
        case '\x15':  // Ctrl-U
            while (this.line.length > 0) {
                this.erase();
            }
            return;
        case '\x04':  // Ctrl-D
            if (this.line.length === 0) {
                this.entered.push(null);
            } else {
                this.hand(this.text());
            }
            return;
        case '\x03':  // Ctrl-C
            this.echo('^C\r\n');
            this.discard();
            this.reader = null;
            if (this.program) {
                this.program.stop();
            }
            return;
        }
        // Other control characters and the sequences of cursor and function keys edit nothing.
        if (key.length === 0 || (key < ' ' && key !== '\t') || key.startsWith('\x1b')) {
            return;
        }
        const before = this.column;
        this.echo(key);
        this.line.push({key, width: this.column >= before ? this.column - before : 0});
    }

    text() {
        return this.line.map((c) => c.key).join('');
    }

    // Hands the edited line over to the program.
    hand(text) {
        this.line = [];
        for (const byte of this.encoder.encode(text)) {
            this.entered.push(byte);
        }
    }

    // Gives a waiting read what has been entered: one line at most, or the end of input.
    serve() {
        if (!this.reader || this.entered.length === 0) {
            return;
        }
        const {size, done} = this.reader;
        this.reader = null;
        let count = 0;
        if (this.entered[0] === null) {
            this.entered.shift();
        } else {
            while (count < size && count < this.entered.length && this.entered[count] !== null) {
                if (this.entered[count++] === 10) {
                    break;
                }
            }
        }
        resume(() => done(Uint8Array.from(this.entered.splice(0, count))));
    }
}

// Runs the program on from where it waited. Its end comes back as Emscripten's ExitStatus,
// which is no error.
function resume(callback) {
    try {
        callback();
    } catch (e) {
        if (!(e && e.name === 'ExitStatus')) {
            throw e;
        }
    }
}

// The keys in what the terminal sends: one character each, or one escape sequence.
function splitKeys(data) {
    const keys = [];
    const characters = Array.from(data);
    for (let i = 0; i < characters.length;) {
        let end = i + 1;
        if (characters[i] === '\x1b' && end < characters.length) {
            if (characters[end] === '[') {
                end++;
                while (end < characters.length && !/[@-~]/.test(characters[end])) {
                    end++;
                }
                end = Math.min(end + 1, characters.length);
            } else {
                end = Math.min(end + 1 + (characters[end] === 'O' ? 1 : 0), characters.length);
            }
        }
        keys.push(characters.slice(i, end).join(''));
        i = end;
    }
    return keys;
}

// The number of bytes of the first key in `bytes` (UTF-8): a character or an escape sequence.
function keyLength(bytes) {
    const first = bytes[0];
    if (first >= 0xc0) {
        const length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : 2;
        let i = 1;
        while (i < length && i < bytes.length && bytes[i] >= 0x80 && bytes[i] < 0xc0) {
            i++;
        }
        return i;
    }
    if (first !== 0x1b || bytes.length < 2) {
        return 1;
    }
    if (bytes[1] === 0x5b) {  // [
        let i = 2;
        while (i < bytes.length && (bytes[i] < 0x40 || bytes[i] > 0x7e)) {
            i++;
        }
        return Math.min(i + 1, bytes.length);
    }
    return Math.min(bytes[1] === 0x4f ? 3 : 2, bytes.length);
}
