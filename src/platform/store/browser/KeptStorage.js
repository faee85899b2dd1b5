// Storage the browser keeps (an Emscripten --js-library beside
// BrowserSlots.js): the page asks that the browser not clear the store
// when it runs short of space. Asked at the first touch, click or key:
// Firefox asks the player, and a question out of the blue at the start
// would be in the way.

mergeInto(LibraryManager.library, {
  $plonkaroKeptStorage: {
    asked: false,

    ask: function () {
      if (plonkaroKeptStorage.asked) return;
      plonkaroKeptStorage.asked = true;
      const storage = navigator.storage;
      if (!storage || typeof storage.persist !== 'function') return;
      const persisted = typeof storage.persisted === 'function' ? storage.persisted() : Promise.resolve(false);
      persisted.then((kept) => (kept ? true : storage.persist())).then((kept) => {
        if (!kept) console.warn('plonkaro: store: the browser may clear the store when it runs short of space');
      }, () => {});
    },

    askAtFirstGesture: function () {
      for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
        window.addEventListener(type, plonkaroKeptStorage.ask, {capture: true, passive: true, once: true});
      }
    },
  },
});
