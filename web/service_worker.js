// The page kept for offline use: every file it needs, cached when it is
// first served over http(s), then given from the cache, so that a second
// visit works with the network off. The list and its version are the
// build's (web/offline_copy.mjs makes them from what it wrote).
import { PAGE_FILES, PAGE_VERSION } from 'built:offline-files';

const CACHE = 'page-' + PAGE_VERSION;

// Each file is fetched from the server itself, never from the browser's
// HTTP cache, which may still hold the files of the build before.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE_FILES.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

// An older version's cache goes once this one is in charge.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('page-') && name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then((cached) => cached || fetch(event.request)));
});
