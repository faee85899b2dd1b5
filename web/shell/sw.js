// Plonkaro's service worker: every file of the site is kept in one cache
// named after the build, so the game starts and plays with no network.
// Files always come from one build together (the program's script and its
// WebAssembly must match). At each start the page (start.js) asks for
// this file anew; a new build is cached whole, takes over at once, and the
// page loads again from it before the game starts.
const CACHE = 'plonkaro-@BUILD@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    // 'no-cache' asks the server whether the browser's copy is current:
    // the files the page has just loaded are not transferred again.
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('plonkaro-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(request, {ignoreSearch: true}) ||
      (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
    return hit || fetch(request);
  }));
});
