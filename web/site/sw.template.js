// The site for offline use: every file of this build is kept in a cache named after the build, and
// served from there; a new build has a new name, which replaces the old cache once it is installed.
'use strict';

const version = 'console-exercises-@VERSION@';
const files = @FILES@;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(version).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n !== version).map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') {
        return;
    }
    event.respondWith(caches.open(version).then((cache) =>
        cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
