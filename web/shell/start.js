// Starts the game, and with it the service worker (sw.js) that keeps the
// site for playing offline. A page that the worker served from its cache
// first asks the server whether a new build is online; if so, the new
// worker caches it and takes the page over, and the page loads once more,
// from the new build, before the game has started (the loading notice
// stays up meanwhile). Offline, or when the server does not answer within
// a few seconds, the cached build starts at once.
(function () {
  'use strict';
  // Set while the page loads again for a new build; a second new build in
  // that moment waits for the next start rather than loading once more.
  const kReloadedFor = 'plonkaro.reloadedForUpdate';
  const kAskMs = 3000;
  const kCachingMs = 20000;

  let started = false;
  function startGame() {
    if (started) return;
    started = true;
    // For a trace or a benchmark: when the game's start was let go.
    if (performance.mark) performance.mark('plonkaro-start-game');
    try { sessionStorage.removeItem(kReloadedFor); } catch (e) { /* no session storage: nothing to forget */ }
    const script = document.createElement('script');
    script.src = 'plonkaro.js';
    script.async = true;
    document.body.appendChild(script);
  }

  const workers = navigator.serviceWorker;
  if (!workers) {
    startGame();
    return;
  }
  if (!workers.controller) {
    // From the network (the first visit, or a reload past the cache): this
    // is the newest build already; the worker is installed once it loaded.
    startGame();
    window.addEventListener('load', () => workers.register('sw.js', {updateViaCache: 'none'}).catch(() => {}));
    return;
  }

  let reloaded = false;
  try { reloaded = sessionStorage.getItem(kReloadedFor) !== null; } catch (e) { reloaded = true; }
  workers.addEventListener('controllerchange', () => {
    if (started || reloaded) return;
    try { sessionStorage.setItem(kReloadedFor, String(Date.now())); } catch (e) { startGame(); return; }
    location.reload();
  });
  const asking = setTimeout(startGame, kAskMs);
  workers.register('sw.js', {updateViaCache: 'none'})
    .then((registration) => registration.update().then(() => registration))
    .then((registration) => {
      const fresh = registration.installing || registration.waiting;
      if (!fresh || reloaded) {
        clearTimeout(asking);
        startGame();
        return;
      }
      // A new build is being cached: it takes over when it is complete
      // (controllerchange); the cached build starts if that fails, or takes
      // longer than a slow network should need.
      clearTimeout(asking);
      fresh.addEventListener('statechange', () => {
        if (fresh.state === 'redundant') startGame();
      });
      setTimeout(startGame, kCachingMs);
    }, () => {
      clearTimeout(asking);
      startGame();
    });
})();
