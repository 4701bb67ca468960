// The terminal's line discipline between xterm.js and a running program, as a POSIX terminal's in
// its usual mode. Typed characters are echoed and collect in the line being edited: Backspace
// takes back one character as the screen shows it (a wide one, one with its combining marks, one
// in the last column or across the end of a row), Ctrl-U the whole line, Enter hands the line to
// the program, and Ctrl-D hands over what the line holds without a line break, or, at the start of
// a line, the end of input. A read gets at most one line. Keys typed while the program is busy
// wait here, echoed, until it reads them or discards them. The key wait drops what was typed
// ahead, then takes the next key pressed, unechoed, with whatever came in the same burst (a paste
// neither skips the wait nor leaves text behind). Ctrl-C, outside the key wait, stops the program.
// A program compiled in the page can set the modes of termios: without ICANON a read takes the
// keys as they come, unedited; without ECHO nothing typed is shown; without ISIG Ctrl-C is a key.
'use strict';

class LineDiscipline {
    constructor(term) {
        this.term = term;
        this.encoder = new TextEncoder();
        this.queue = [];         // what is still to be shown: text, or steps that look at the screen
        this.pumping = false;
        this.generation = 0;     // counts the runs, so that a step of the last one does nothing
        term.onData((data) => this.receive(data));
        this.reset(null);
    }

    // Starts over for a new run, on a clear terminal; `program` gets stop() when Ctrl-C ends it.
    reset(program) {
        this.generation++;
        this.queue = [];
        this.term.reset();
        this.term.options.cursorBlink = program !== null;
        this.program = program;
        this.entered = [];       // bytes handed over and not yet read; null marks an end of input
        this.line = [];          // the line being edited: {key, start, shown} for each character
        this.reader = null;      // a read waiting for input: {size, done}
        this.keyReader = null;   // the key wait, waiting for a key
        this.transcript = [];    // what was written and when the program waited, for the tests
        this.waits = 0;          // how often the program has waited for keys
        this.canonical = true;   // lines edited, as termios's ICANON
        this.echoing = true;     // ECHO
        this.signals = true;     // ISIG: Ctrl-C stops the program
    }

    // The modes a program set with tcsetattr: termios's local flags; `flush` drops what was typed.
    mode(lflag, flush) {
        const ISIG = 1, ICANON = 2, ECHO = 8;
        if (flush) {
            this.discard();
        }
        if (this.canonical && !(lflag & ICANON) && this.line.length > 0) {
            this.hand(this.text());  // the line begun is there to read, key by key
        }
        this.canonical = (lflag & ICANON) !== 0;
        this.echoing = (lflag & ECHO) !== 0;
        this.signals = (lflag & ISIG) !== 0;
        this.serve();
    }

    // The program has ended: keys typed from now on go nowhere, and no cursor stands where nothing
    // reads.
    detach() {
        this.program = null;
        this.reader = null;
        this.keyReader = null;
        this.discard();
        this.term.options.cursorBlink = false;
        this.show('\x1b[?25l');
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

    // The key wait; done() is called when a key pressed from now on has been taken.
    readKey(done) {
        this.discard();
        this.keyReader = done;
        this.note({wait: 'key'});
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
        // What is being edited no longer ends the screen: it can be taken back only a column at a time.
        for (const character of this.line) {
            character.shown = false;
        }
        this.show(error ? '\x1b[91m' : '');
        this.show(Uint8Array.from(shown));
        this.show(error ? '\x1b[39m' : '');
    }

    // Shows `data` after all that is queued; a function is a step that runs once the terminal has
    // shown all before it, and returns what to show then.
    show(data) {
        if (typeof data !== 'function' && data.length === 0) {
            return;
        }
        this.queue.push(data);
        if (!this.pumping) {
            this.pump();
        }
    }

    pump() {
        this.pumping = true;
        while (this.queue.length > 0) {
            const item = this.queue.shift();
            if (typeof item !== 'function') {
                this.term.write(item);
                continue;
            }
            const generation = this.generation;
            this.term.write('', () => {
                if (generation === this.generation) {
                    const data = item();
                    if (data) {
                        this.term.write(data);
                    }
                }
                this.pump();
            });
            return;
        }
        this.pumping = false;
    }

    // Resolves once the terminal shows all it was given.
    idle() {
        return new Promise((resolve) => {
            if (this.queue.length === 0 && !this.pumping) {
                this.term.write('', resolve);
            } else {
                this.show(() => {
                    resolve();
                    return '';
                });
            }
        });
    }

    // Where the next character goes: the row in the whole buffer and the column.
    cursor() {
        const buffer = this.term.buffer.active;
        const row = buffer.baseY + buffer.cursorY;
        // After the last column the cursor waits at the row's end: the next character starts the
        // next row.
        return buffer.cursorX >= this.term.cols ? {row: row + 1, column: 0} : {row, column: buffer.cursorX};
    }

    echo(text) {
        if (this.echoing) {
            this.show(text);
        }
    }

    // Echoes a character of the line, noting where on the screen it begins.
    echoCharacter(character) {
        if (!this.echoing) {
            return;
        }
        this.show(() => {
            character.start = this.cursor();
            return character.key;
        });
    }

    // Takes back the last character of the line being edited: back to where it began, and the
    // rest of the screen cleared; after program output since, a column at a time.
    erase() {
        const character = this.line.pop();
        if (!character.start && !this.echoing) {
            return;  // never shown
        }
        this.show(() => {
            if (!character.shown) {
                return '\b \b';
            }
            const buffer = this.term.buffer.active;
            const up = Math.min(buffer.baseY + buffer.cursorY - character.start.row, buffer.cursorY);
            return (up > 0 ? `\x1b[${up}A` : '') + `\x1b[${character.start.column + 1}G\x1b[J`;
        });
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
        if (this.keyReader) {
            // The key, and all that came with it.
            const done = this.keyReader;
            this.keyReader = null;
            resume(done);
            return;
        }
        for (const key of splitKeys(data)) {
            if (this.canonical) {
                this.edit(key);
            } else {
                this.raw(key);
            }
        }
        this.serve();
    }

    // Stops the program, as Ctrl-C does outside the key wait.
    interrupt() {
        if (!this.program) {
            return;
        }
        this.echo('^C\r\n');
        this.discard();
        this.reader = null;
        this.keyReader = null;
        this.program.stop();
    }

    // Ctrl-D, for a keyboard that has no Ctrl key: the end of input, or the line as it is.
    endOfInput() {
        this.receive('\x04');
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
            if (this.signals) {
                this.interrupt();
                return;
            }
        }
        // Other control characters and the sequences of cursor and function keys edit nothing.
        if (key.length === 0 || (key < ' ' && key !== '\t') || key.startsWith('\x1b')) {
            return;
        }
        const last = this.line[this.line.length - 1];
        if (last && last.shown && /^\p{M}+$/u.test(key)) {
            // A combining mark belongs to the character before it, and goes with it.
            last.key += key;
            this.echo(key);
            return;
        }
        const character = {key, start: null, shown: true};
        this.line.push(character);
        this.echoCharacter(character);
    }

    // A key without ICANON: to the program as it is (Enter as a line break, as ICRNL has it).
    raw(key) {
        if (key === '\x03' && this.signals) {
            this.interrupt();
            return;
        }
        const text = key === '\r' ? '\n' : key;
        this.echo(text === '\n' ? '\r\n' : text);
        for (const byte of this.encoder.encode(text)) {
            this.entered.push(byte);
        }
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
                if (this.entered[count++] === 10 && this.canonical) {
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

// The keys in what the terminal sends: one character each, or one escape sequence (ESC [ ... final,
// ESC O and a letter, or ESC and one character).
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
