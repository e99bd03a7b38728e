// Keeps the game playable offline after its first load: every file the page fetched is kept,
// the network is asked first (so a new build is seen at once) and the kept copy answers when
// there is no network.
'use strict';

const store = 'skylorn';
const shell = [
  './',
  'index.html',
  'page.js',
  'page.css',
  'manifest.webmanifest',
  'skylorn.js',
  'skylorn.wasm',
  'skylorn.data',
  'icons/skylorn_128.png',
  'icons/skylorn_256.png',
  'icons/skylorn_512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(store)
      .then((cache) => cache.addAll(shell))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(store).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true })),
  );
});
