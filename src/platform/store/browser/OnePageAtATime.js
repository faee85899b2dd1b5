// One page at a time plays (an Emscripten --js-library beside
// BrowserSlots.js, which asks it for the store before it opens IndexedDB).
// A page holds a Web Lock for as long as it lives, and a page opened beside
// it (another tab, the installed app) says so and starts only once the lock
// is free, then from the newest document. Without Web Locks (a page not
// served securely, an old browser) the newest page plays and an older one
// steps back: it stops saving and playing and says why. The newer page
// read the store when it started, so only what the older one did in the
// moment between is lost.
//
// Library code is copied into the program's JavaScript by the emscripten of
// Debian (3.1.6): members are written `name: function`, and nothing is
// destructured, which its optimizer mangles.

mergeInto(LibraryManager.library, {
  $plonkaroOnePage: {
    lockName: 'plonkaro.store',
    newestPageKey: 'plonkaro.newest-page',
    // A lock that is not ours by then is held by another page (a reload
    // frees the old page's lock well before).
    elsewhereAfterMs: 500,
    elsewhereText: 'Plonkaro ist schon in einem anderen Tab geöffnet.',
    // True once a newer page plays: this one saves nothing more.
    steppedBack: false,
    notice: null,

    warn: function (message) { console.warn('plonkaro: store: ' + message); },

    showElsewhere: function (shown) {
      if (shown && !plonkaroOnePage.notice) {
        const notice = document.createElement('div');
        notice.className = 'notice';
        notice.id = 'elsewhere';
        notice.setAttribute('role', 'alert');
        notice.style.zIndex = '15';
        notice.textContent = plonkaroOnePage.elsewhereText;
        document.body.appendChild(notice);
        plonkaroOnePage.notice = notice;
      } else if (!shown && plonkaroOnePage.notice) {
        plonkaroOnePage.notice.remove();
        plonkaroOnePage.notice = null;
      }
    },

    // Each page says when it started; a page that hears of a newer one
    // steps back.
    watchForNewerPages: function () {
      const self = plonkaroOnePage;
      const started = String(performance.timeOrigin || Date.now());
      window.addEventListener('storage', (event) => {
        if (event.key !== self.newestPageKey || self.steppedBack || !event.newValue) return;
        if (Number(event.newValue) <= Number(started)) return;
        self.steppedBack = true;
        self.warn('the game was opened in another tab; this one stops');
        self.showElsewhere(true);
        if (Module.pauseMainLoop) Module.pauseMainLoop();
      });
      try { localStorage.setItem(self.newestPageKey, started); } catch (e) { self.warn('cannot tell other tabs: ' + e); }
    },

    // Resolves once this page may use the store.
    take: function () {
      const self = plonkaroOnePage;
      return new Promise((resolve) => {
        const locks = navigator.locks;
        if (!locks || typeof locks.request !== 'function') {
          self.warn('no Web Locks here: the newest tab of the game plays');
          self.watchForNewerPages();
          resolve();
          return;
        }
        let settled = false;
        const settle = () => {
          if (settled) return;
          settled = true;
          clearTimeout(notice);
          self.showElsewhere(false);
          resolve();
        };
        const notice = setTimeout(() => { if (!settled) self.showElsewhere(true); }, self.elsewhereAfterMs);
        try {
          locks.request(self.lockName, () => {
            settle();
            return new Promise(() => {}); // held as long as the page lives
          }).catch((e) => { self.warn('cannot hold the lock: ' + e); settle(); });
        } catch (e) {
          self.warn('cannot hold the lock: ' + e);
          settle();
        }
      });
    },
  },
});
