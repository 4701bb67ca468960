// The site for offline use: every file of this build is kept in a cache named after the build, and
// served from there; a new build has a new name, which replaces the old cache once it is installed.
// The files are fetched from the server itself, past the browser's HTTP cache, which may still hold
// the last build's: a new cache filled from there would keep the old site under the new name.
// The compiler is not among them: the page keeps it in a cache of its own when first asked to
// compile (compile.js), and it is served from there.
'use strict';

const version = 'console-exercises-@VERSION@';
const files = @FILES@;

async function keep(cache, file) {
    const response = await fetch(file, {cache: 'reload'});
    if (!response.ok) {
        throw new Error(`${file}: ${response.status}`);
    }
    await cache.put(file, response);
}

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(version)
        .then((cache) => Promise.all(files.map((file) => keep(cache, file))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n.startsWith('console-exercises-') && n !== version)
            .map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') {
        return;
    }
    event.respondWith(caches.open(version).then((cache) =>
        cache.match(event.request, {ignoreSearch: true})
            .then((hit) => hit || caches.match(event.request, {ignoreSearch: true}))
            .then((hit) => hit || fetch(event.request))));
});
