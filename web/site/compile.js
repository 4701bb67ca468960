// The compiler's worker: clang and lld for wasm32-wasi (compiler/, loaded on the first compile and
// kept for every compile after it). Its files are kept in a cache of their own, the first time
// they are fetched, so that they download once and work offline. Each message is a C source to
// compile; the answer is the program's WebAssembly, or the compiler's messages.
let cacheName = 'compiler';  // named after the compiler's version, which the first message gives
const network = self.fetch.bind(self);

// The compiler's files from its cache, else from the server into it.
self.fetch = async (input, init) => {
    const url = new URL(input instanceof Request ? input.url : input, self.location.href);
    let cache = null;
    try {
        cache = await caches.open(cacheName);
        const hit = await cache.match(url);
        if (hit) {
            return hit;
        }
    } catch {
        // no cache storage here: from the server each time
    }
    const response = await network(url, init);
    if (response.ok && cache) {
        await cache.put(url, response.clone());
        // Older compilers' caches go once this one holds a file.
        for (const name of await caches.keys()) {
            if (name.startsWith('compiler-') && name !== cacheName) {
                await caches.delete(name);
            }
        }
    }
    return response;
};

let clang = null;
let support = null;

async function text(file) {
    const response = await self.fetch(`compiler/${file}`);
    if (!response.ok) {
        throw new Error(`compiler/${file}: ${response.status}`);
    }
    return response.text();
}

// The compiler's files, fetched once, the share of them fetched told to the page as they come.
async function load() {
    if (!clang) {
        // Fetched into the cache first: the import itself is not a fetch that goes there.
        clang = self.fetch('compiler/bundle.js').then(() => import('./compiler/bundle.js')).then(async (m) => {
            let told = -1;
            await m.runLLVM(null, {}, {fetchProgress: ({totalLength, doneLength}) => {
                const percent = Math.floor(100 * doneLength / totalLength);
                if (percent !== told) {
                    told = percent;
                    self.postMessage({loading: percent});
                }
            }});
            return m.runClang;
        });
        support = Promise.all([text('termios.h'), text('terminal.c')]);
    }
    await Promise.all([clang, support]);
    self.postMessage({loaded: true});
}

// Compiles main.c as a Linux compiler would for a terminal program: warnings on, a stack of 8 MB,
// reads of standard input flushing standard output first.
async function compile(source) {
    const [termios, terminal] = await support;
    const errors = [];
    const decoder = new TextDecoder();
    const options = {
        stdout: (bytes) => bytes && errors.push(decoder.decode(bytes, {stream: true})),
        stderr: (bytes) => bytes && errors.push(decoder.decode(bytes, {stream: true})),
    };
    const files = {'main.c': source, 'terminal.c': terminal, include: {'termios.h': termios}};
    const args = ['clang', '-O2', '-Wall', '-std=gnu17', '-isystem', 'include', '-fno-color-diagnostics',
                  'main.c', 'terminal.c', '-Wl,--wrap=__wasi_fd_read', '-Wl,-z,stack-size=8388608',
                  '-o', 'main.wasm'];
    const runClang = await clang;
    try {
        const out = await runClang(args, files, options);
        return {wasm: out['main.wasm'], messages: errors.join('')};
    } catch (e) {
        if (e && typeof e.code === 'number') {
            return {wasm: null, messages: errors.join(''), status: e.code};
        }
        throw e;
    }
}

self.onmessage = async ({data}) => {
    cacheName = `compiler-${data.version}`;
    try {
        await load();
        const result = await compile(data.source);
        self.postMessage(result, result.wasm ? [result.wasm.buffer] : []);
    } catch (e) {
        self.postMessage({failed: String(e && e.message || e)});
    }
};
