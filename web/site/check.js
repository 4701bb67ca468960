// A check in the page: each row of the exercise (programs/<name>.rows.json, the rows of the
// command's data file) run against the learner's program compiled here, each in a fresh worker
// (run.js), typed as `console-exercises check` types it on its terminal: a line once the screen
// shows what the row shows before it or the program waits for input, a key once it waits for a
// key, Ctrl-D as the end of input. What each run showed and did goes to the judge
// (check/page-judge.wasm, the command's own verdict, hints and report in WebAssembly), which gives
// the report as the command writes it. The page's terminal is not used: the screen of a row is
// what the program wrote and the terminal echoed, as the command reads it from its terminal.
'use strict';

const pageCheck = (() => {
    // As the command has them: one time limit for all the rows, of which a row that starts late
    // still gets a fifth; a program waiting for input that does not come is stopped after a
    // second; and a limit on what it may write.
    const limitSeconds = 10;
    const waitingLimit = 1000;
    const outputLimit = 1 << 20;
    const atLeastAtATime = 16;
    // The signal a Linux program gets for what stops WebAssembly (signal.h's numbers).
    const SIGABRT = 6;
    const SIGFPE = 8;
    const SIGSEGV = 11;

    let judge = null;
    const catalogues = new Map();

    function loadJudge() {
        if (!judge) {
            judge = new Promise((resolve, reject) => {
                const script = document.createElement('script');
                script.src = 'check/page-judge.js';
                script.onload = () => resolve(window.page_judge({locateFile: (file) => `check/${file}`}));
                script.onerror = () => reject(new Error('cannot load check/page-judge.js'));
                document.head.appendChild(script);
            });
            judge.catch(() => {
                judge = null;
            });
        }
        return judge;
    }

    async function json(url) {
        const response = await fetch(url);
        if (!response.ok) {
            throw new Error(`${url}: ${response.status}`);
        }
        return response.text();
    }

    // The command's messages in `language`: English as they are, Turkish from its catalogue.
    async function catalogue(language) {
        if (language !== 'tr') {
            return '';
        }
        if (!catalogues.has(language)) {
            catalogues.set(language, json(`check/${language}.json`));
        }
        return catalogues.get(language);
    }

    // Why a row cannot be run here, or null.
    function untypable(row) {
        if (row.steps.some((s) => s.kind === 'line' && /[\x00-\x08\x0b-\x1f\x7f]/.test(s.text))) {
            return 'control';
        }
        return null;
    }

    // What a trap of WebAssembly would have been on Linux: an integer division by zero SIGFPE, an
    // access out of bounds or a stack overflow SIGSEGV, abort() (a trap) SIGABRT.
    function signalOf(crash) {
        if (/divi|remainder|integer overflow/i.test(crash)) {
            return SIGFPE;
        }
        if (/bounds|stack|recursion/i.test(crash)) {
            return SIGSEGV;
        }
        return SIGABRT;
    }

    // Bytes as the judge takes them in JSON: one character, U+0000 to U+00FF, a byte.
    function byteString(bytes) {
        let text = '';
        for (let i = 0; i < bytes.length; i += 8192) {
            text += String.fromCharCode(...bytes.subarray(i, i + 8192));
        }
        return text;
    }

    // Runs `row` against the compiled `module` until `deadline` (performance.now()'s time) and
    // returns what it observed.
    function runRow(module, row, deadline, j, clock = null) {
        const encoder = new TextEncoder();
        const worker = new Worker('run.js');
        let screen = new Uint8Array(1024);
        let drawn = 0;
        let canonical = true;
        let echoing = true;
        let signals = true;
        let input = [];      // bytes handed over and not yet read; null for an end of input
        let line = '';       // the line being edited, not yet handed over
        let read = null;     // the size of the read that waits for input
        let readSince = 0;
        let lastWrite = performance.now();
        let last = null;     // the program's own last byte on standard output
        const errors = [];   // what it wrote on standard error (on the screen too), up to the limit
        let errorBytes = 0;
        let ended = null;
        const seen = {typed_count: 0, output_after_input: false, key_echoed: false, waited_for_enter: false,
                      timed_out: false, still_waiting: false, too_much_output: false, signal: 0, status: -1};
        let wake = null;
        const poke = () => {
            if (wake) {
                const resume = wake;
                wake = null;
                resume();
            }
        };
        // Until the worker says something, or `until`.
        const event = (until) => new Promise((resolve) => {
            wake = resolve;
            setTimeout(poke, Math.max(0, Math.min(until, deadline) - performance.now()));
        });
        const draw = (bytes) => {
            if (drawn + bytes.length > screen.length) {
                const larger = new Uint8Array(Math.max(screen.length * 2, drawn + bytes.length));
                larger.set(screen.subarray(0, drawn));
                screen = larger;
            }
            screen.set(bytes, drawn);
            drawn += bytes.length;
        };
        const stop = () => {
            worker.terminate();
            ended = ended || {stopped: true};
            poke();
        };
        const serve = () => {
            if (read === null || input.length === 0) {
                return;
            }
            let count = 0;
            if (input[0] === null) {
                input.shift();
            } else {
                while (count < read && count < input.length && input[count] !== null) {
                    if (input[count++] === 10 && canonical) {
                        break;
                    }
                }
            }
            read = null;
            worker.postMessage({input: Uint8Array.from(input.splice(0, count))});
        };
        const hand = (text) => {
            input.push(...encoder.encode(text));
        };
        const type = (step) => {
            if (step.kind === 'end of input') {
                if (!canonical) {
                    input.push(4);
                } else if (line === '') {
                    input.push(null);
                } else {
                    hand(line);
                    line = '';
                }
            } else {
                if (echoing) {
                    draw(encoder.encode(step.text));
                }
                if (!canonical) {
                    hand(step.text);
                } else if (step.text.endsWith('\n')) {
                    hand(line + step.text);
                    line = '';
                } else {
                    line += step.text;
                }
            }
            serve();
        };
        worker.onmessage = ({data}) => {
            if (ended) {
                return;
            }
            if (data.write) {
                draw(data.write);
                lastWrite = performance.now();
                if (!data.error && data.write.length > 0) {
                    last = data.write[data.write.length - 1];
                }
                if (data.error && errorBytes < outputLimit) {
                    errors.push(data.write.slice(0, outputLimit - errorBytes));
                    errorBytes += errors[errors.length - 1].length;
                }
                if (drawn > outputLimit) {
                    seen.too_much_output = true;
                    stop();
                }
            } else if (data.read) {
                read = data.read;
                readSince = performance.now();
                serve();
            } else if (data.mode) {
                if (data.mode.flush) {
                    input = [];
                    line = '';
                }
                if (canonical && !(data.mode.lflag & 2) && line !== '') {
                    hand(line);
                    line = '';
                }
                signals = (data.mode.lflag & 1) !== 0;
                canonical = (data.mode.lflag & 2) !== 0;
                echoing = (data.mode.lflag & 8) !== 0;
                serve();
            } else if (data.exit !== undefined) {
                ended = {status: data.exit};
                worker.terminate();
            } else if (data.crash) {
                ended = {signal: signalOf(data.crash), crash: data.crash};
                worker.terminate();
            }
            poke();
        };
        worker.onerror = (e) => {
            e.preventDefault();
            ended = {signal: SIGABRT, crash: e.message};
            poke();
        };
        worker.postMessage({wasm: module, name: 'main', clock});

        return (async () => {
            for (const step of row.steps) {
                let ready = false;
                while (!ready && !ended && performance.now() < deadline) {
                    const shown = screen.subarray(0, drawn);
                    const waits = read !== null;
                    if (step.kind === 'key') {
                        ready = !canonical && (waits || j.shows(step.before, shown, row.page));
                        if (!ready && waits && canonical) {
                            seen.waited_for_enter = true;
                            ready = true;
                        }
                        if (ready && waits && j.showsTooLittle(step.before, shown, row.page)) {
                            seen.output_after_input = true;
                        }
                    } else {
                        ready = j.shows(step.before, shown, row.page);
                        if (!ready && waits) {
                            ready = true;
                            seen.output_after_input = seen.output_after_input ||
                                                      j.showsTooLittle(step.before, shown, row.page);
                        }
                    }
                    if (!ready) {
                        await event(deadline);
                    }
                }
                if (!ready) {
                    break;
                }
                if (step.kind === 'key' && !canonical && echoing) {
                    seen.key_echoed = true;
                }
                type(step);
                seen.typed_count++;
            }
            // The end, until the time limit; a program that waits for input a second without
            // writing anything is stopped then.
            while (!ended) {
                const now = performance.now();
                if (now >= deadline) {
                    seen.timed_out = true;
                    stop();
                    break;
                }
                const quiet = read !== null ? Math.max(readSince, lastWrite) + waitingLimit : Infinity;
                if (now >= quiet) {
                    seen.still_waiting = true;
                    stop();
                    break;
                }
                await event(quiet);
            }
            if (ended.status !== undefined || ended.signal) {
                seen.status = ended.status !== undefined ? ended.status : -1;
                seen.signal = ended.signal || 0;
                seen.unread = input.filter((b) => b !== null).length;
                seen.settings_changed = !(canonical && echoing && signals);
            }
            seen.screen = byteString(screen.subarray(0, drawn));
            seen.last = last;
            const errorOutput = new Uint8Array(errorBytes);
            errors.reduce((at, chunk) => (errorOutput.set(chunk, at), at + chunk.length), 0);
            seen.error = byteString(errorOutput);
            seen.crash = ended.crash || null;
            return seen;
        })();
    }

    // Checks the compiled `module` against the rows of `program`: calls progress(done, runs) as
    // runs finish (a row of drawn numbers is many runs), and returns {text, report, skipped: [{name, why}], crashes: [{name, what}]}.
    async function check(module, program, language, progress) {
        const [j, rowsText, messages] = await Promise.all([loadJudge(), json(`programs/${program}.rows.json`),
                                                           catalogue(language)]);
        j.language(messages);
        const all = JSON.parse(rowsText).rows;
        const rows = all.filter((r) => !untypable(r));
        const skipped = all.filter((r) => untypable(r)).map((r) => ({name: r.name, why: untypable(r)}));
        // A row whose numbers are drawn runs as often as the command runs it, each time with the
        // date fixed as the command fixes the program's clock; its first run goes first, and the
        // others only once it ended by itself (a program that hangs costs one run).
        const counts = JSON.parse(j.runsOf(JSON.stringify({rows})));
        const runs = [];
        rows.forEach((r, i) => runs.push([i, 0]));
        rows.forEach((r, i) => {
            for (let k = 1; k < counts[i]; k++) {
                runs.push([i, k]);
            }
        });
        const atATime = Math.max(1, Math.min(runs.length, Math.max(atLeastAtATime, 4 * (navigator.hardwareConcurrency || 1))));
        const limit = limitSeconds * 1000;
        const deadline = performance.now() + limit;
        const observed = rows.map((r, i) => (counts[i] > 1 ? new Array(counts[i]).fill(null) : null));
        const firstRuns = rows.map(() => {
            let done;
            const promise = new Promise((resolve) => {
                done = resolve;
            });
            return {promise, done};
        });
        const endedByItself = (seen) => !seen.timed_out && !seen.still_waiting && !seen.too_much_output &&
                                        !seen.signal;
        let next = 0;
        let done = 0;
        progress(0, runs.length);
        const runner = async () => {
            for (let n = next++; n < runs.length; n = next++) {
                const [i, k] = runs[n];
                const drawn = counts[i] > 1;
                if (k > 0 && !endedByItself(await firstRuns[i].promise)) {
                    progress(++done, runs.length);
                    continue;
                }
                const started = performance.now();
                const seen = await runRow(module, rows[i], Math.max(deadline, started + limit / 5), j,
                                          drawn ? j.clockOfRun(k) : null);
                if (drawn) {
                    observed[i][k] = seen;
                } else {
                    observed[i] = seen;
                }
                if (k === 0) {
                    firstRuns[i].done(seen);
                }
                progress(++done, runs.length);
            }
        };
        await Promise.all(Array.from({length: atATime}, runner));
        const crashes = rows.map((r, i) => ({name: r.name, what: (counts[i] > 1 ? observed[i][0] : observed[i]).crash}))
            .filter((c) => c.what);
        const answer = JSON.parse(j.check(JSON.stringify({rows}), JSON.stringify(observed), 'main.c', limitSeconds,
                                          atATime));
        return {...answer, skipped, crashes};
    }

    return {check, untypable};
})();
