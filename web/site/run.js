// A learner's compiled program (wasm32-wasi) in a worker of its own, one for each run: its
// standard output and error go to the page's terminal, and a read of standard input waits for the
// page's answer, the program suspended meanwhile (JavaScript promise integration). Its files are
// standard input, output and error only, all three the terminal; it has no arguments but its name,
// and no environment.
'use strict';

const ESUCCESS = 0;
const EBADF = 8;
const EINVAL = 28;
const ENOSYS = 52;
const ESPIPE = 70;

class Exit {
    constructor(code) {
        this.code = code;
    }
}

let memory = null;
let reply = null;  // the page's answer to the read waiting for it
let fixedDate = null;  // seconds since 1970 the program's date reads, or null for the real date

const view = () => new DataView(memory.buffer);
const bytes = (at, length) => new Uint8Array(memory.buffer, at, length);

function iovecs(at, count) {
    const list = [];
    for (let i = 0; i < count; i++) {
        list.push({at: view().getUint32(at + 8 * i, true), length: view().getUint32(at + 8 * i + 4, true)});
    }
    return list;
}

function strings(list, pointers, buffer) {
    const encoder = new TextEncoder();
    let at = buffer;
    list.forEach((s, i) => {
        const encoded = encoder.encode(s + '\0');
        view().setUint32(pointers + 4 * i, at, true);
        bytes(at, encoded.length).set(encoded);
        at += encoded.length;
    });
    return ESUCCESS;
}

function sizes(list, count, size) {
    const encoder = new TextEncoder();
    view().setUint32(count, list.length, true);
    view().setUint32(size, list.reduce((sum, s) => sum + encoder.encode(s).length + 1, 0), true);
    return ESUCCESS;
}

function imports(name) {
    const args = [name];
    const wasi = {
        args_get: (pointers, buffer) => strings(args, pointers, buffer),
        args_sizes_get: (count, size) => sizes(args, count, size),
        environ_get: () => ESUCCESS,
        environ_sizes_get: (count, size) => sizes([], count, size),
        clock_res_get: (id, at) => {
            view().setBigUint64(at, 1000n, true);
            return ESUCCESS;
        },
        clock_time_get: (id, precision, at) => {
            // The date, fixed where the run was given one (a check's run of drawn numbers).
            const now = id === 0 ? (fixedDate !== null ? fixedDate * 1e9 : Date.now() * 1e6) : performance.now() * 1e6;
            view().setBigUint64(at, BigInt(Math.round(now)), true);
            return ESUCCESS;
        },
        // The terminal: a character device that cannot seek, so the C library buffers standard
        // output by the line, as on a terminal.
        fd_fdstat_get: (fd, at) => {
            if (fd > 2) {
                return EBADF;
            }
            bytes(at, 24).fill(0);
            view().setUint8(at, 2);  // character device
            view().setBigUint64(at + 8, fd === 0 ? 0x2n : 0x40n, true);  // read, or write
            return ESUCCESS;
        },
        fd_fdstat_set_flags: (fd) => (fd > 2 ? EBADF : ESUCCESS),
        fd_prestat_get: () => EBADF,
        fd_prestat_dir_name: () => EBADF,
        fd_close: (fd) => (fd > 2 ? EBADF : ESUCCESS),
        fd_seek: (fd) => (fd > 2 ? EBADF : ESPIPE),
        fd_tell: (fd) => (fd > 2 ? EBADF : ESPIPE),
        fd_sync: (fd) => (fd > 2 ? EBADF : ESUCCESS),
        fd_write: (fd, at, count, written) => {
            if (fd !== 1 && fd !== 2) {
                return EBADF;
            }
            let total = 0;
            const out = [];
            for (const {at: from, length} of iovecs(at, count)) {
                out.push(bytes(from, length).slice());
                total += length;
            }
            const all = new Uint8Array(total);
            let offset = 0;
            for (const part of out) {
                all.set(part, offset);
                offset += part.length;
            }
            if (total > 0) {
                self.postMessage({write: all, error: fd === 2}, [all.buffer]);
            }
            view().setUint32(written, total, true);
            return ESUCCESS;
        },
        fd_read: new WebAssembly.Suspending(async (fd, at, count, read) => {
            if (fd !== 0) {
                return EBADF;
            }
            const buffers = iovecs(at, count).filter((b) => b.length > 0);
            const size = buffers.reduce((sum, b) => sum + b.length, 0);
            if (size === 0) {
                view().setUint32(read, 0, true);
                return ESUCCESS;
            }
            const input = await new Promise((resolve) => {
                reply = resolve;
                self.postMessage({read: size});
            });
            let offset = 0;
            for (const {at: to, length} of buffers) {
                const part = input.subarray(offset, offset + length);
                bytes(to, part.length).set(part);
                offset += part.length;
                if (offset >= input.length) {
                    break;
                }
            }
            view().setUint32(read, input.length, true);
            return ESUCCESS;
        }),
        poll_oneoff: () => ENOSYS,
        proc_exit: (code) => {
            throw new Exit(code);
        },
        proc_raise: () => ENOSYS,
        sched_yield: () => ESUCCESS,
        random_get: (at, length) => {
            for (let from = 0; from < length; from += 65536) {
                crypto.getRandomValues(bytes(at + from, Math.min(65536, length - from)));
            }
            return ESUCCESS;
        },
    };
    // What else a program may ask for: files, sockets. It has none.
    const missing = (name) => () => (name.startsWith('fd_') || name.startsWith('path_') ? EBADF : ENOSYS);
    const terminal = {
        mode: (lflag, flush) => self.postMessage({mode: {lflag, flush: flush !== 0}}),
    };
    return {
        wasi_snapshot_preview1: new Proxy(wasi, {get: (target, key) => target[key] || missing(String(key))}),
        terminal,
    };
}

async function start(wasm, name) {
    const module = wasm instanceof WebAssembly.Module ? wasm : await WebAssembly.compile(wasm);
    const wanted = {};
    const all = imports(name);
    for (const entry of WebAssembly.Module.imports(module)) {
        wanted[entry.module] = wanted[entry.module] || {};
        if (all[entry.module]) {
            wanted[entry.module][entry.name] = all[entry.module][entry.name];
        }
    }
    const instance = await WebAssembly.instantiate(module, wanted);
    memory = instance.exports.memory;
    const main = WebAssembly.promising(instance.exports._start);
    try {
        await main();
        return 0;
    } catch (e) {
        if (e instanceof Exit) {
            return e.code;
        }
        throw e;
    }
}

self.onmessage = ({data}) => {
    if (data.input) {
        const resolve = reply;
        reply = null;
        if (resolve) {
            resolve(data.input);
        }
        return;
    }
    if (data.wasm) {
        fixedDate = typeof data.clock === 'number' ? data.clock : null;
        start(data.wasm, data.name).then((code) => self.postMessage({exit: code}),
                                          (e) => self.postMessage({crash: String(e && e.message || e)}));
    }
};
