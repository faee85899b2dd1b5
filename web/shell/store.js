// The page's side of the store, run before the program starts (a second
// --pre-js after page.js; no destructuring, which the optimizer of
// Debian's Emscripten mangles). The program calls in through
// Module.plonkaroStore (src/web/BrowserSlots.cpp).
//
// The store's document lives in two places: localStorage, which saves at
// once, and IndexedDB, whose saves count only once their transaction has
// completed. One page at a time plays: it holds a Web Lock for as long as
// it lives, and a page opened beside it (another tab, the installed app)
// says so and starts only once the lock is free, then from the newest
// document (without Web Locks, the newest page plays and an older one
// stops). IndexedDB is opened as soon as the lock is held, while the
// program is still being fetched and compiled; the program waits for it a
// bounded time only, and takes its document in when it answers later.
(function () {
  'use strict';

  const kDocumentKey = 'plonkaro.store';
  const kLockName = 'plonkaro.store';
  // How long the start waits for IndexedDB once the program could start.
  const kIndexedDbWaitMs = 1000;
  // A lock that is not ours by then is held by another page (a reload
  // frees the old page's lock well before).
  const kElsewhereAfterMs = 500;
  // A save to IndexedDB that takes longer than this is not counted on.
  const kSaveOverdueMs = 5000;
  const kElsewhereText = 'Plonkaro ist schon in einem anderen Tab geöffnet.';

  function warn(message) { console.warn('plonkaro: store: ' + message); }
  // Text handed to the program, in memory it frees.
  function textForProgram(text) {
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }

  let programStarted = false;

  // ---- One page at a time ------------------------------------------------
  let elsewhereNotice = null;
  function showElsewhere(shown) {
    if (shown && !elsewhereNotice) {
      elsewhereNotice = document.createElement('div');
      elsewhereNotice.className = 'notice';
      elsewhereNotice.id = 'elsewhere';
      elsewhereNotice.setAttribute('role', 'alert');
      elsewhereNotice.style.zIndex = '15';
      elsewhereNotice.textContent = kElsewhereText;
      document.body.appendChild(elsewhereNotice);
    } else if (!shown && elsewhereNotice) {
      elsewhereNotice.remove();
      elsewhereNotice = null;
    }
  }

  // Without Web Locks (a page not served securely, an old browser) the
  // newest page plays: each page says when it started, and a page that
  // hears of a newer one stops saving and playing and says why. The newer
  // page read the store when it started, so only what the older one did
  // in the moment between is lost.
  const kNewestPageKey = 'plonkaro.newest-page';
  let steppedBack = false;
  function watchForNewerPages() {
    const started = String(performance.timeOrigin || Date.now());
    window.addEventListener('storage', (event) => {
      if (event.key !== kNewestPageKey || steppedBack || !event.newValue) return;
      if (Number(event.newValue) <= Number(started)) return;
      steppedBack = true;
      warn('the game was opened in another tab; this one stops');
      showElsewhere(true);
      if (Module.pauseMainLoop) Module.pauseMainLoop();
    });
    try { localStorage.setItem(kNewestPageKey, started); } catch (e) { warn('cannot tell other tabs: ' + e); }
  }

  // Resolves once this page may use the store.
  function takeTheStore() {
    return new Promise((resolve) => {
      const locks = navigator.locks;
      if (!locks || typeof locks.request !== 'function') {
        warn('no Web Locks here: the newest tab of the game plays');
        watchForNewerPages();
        resolve();
        return;
      }
      let settled = false;
      const settle = () => {
        if (settled) return;
        settled = true;
        clearTimeout(notice);
        showElsewhere(false);
        resolve();
      };
      const notice = setTimeout(() => { if (!settled) showElsewhere(true); }, kElsewhereAfterMs);
      try {
        locks.request(kLockName, () => {
          settle();
          return new Promise(() => {}); // held as long as the page lives
        }).catch((e) => { warn('cannot hold the lock: ' + e); settle(); });
      } catch (e) {
        warn('cannot hold the lock: ' + e);
        settle();
      }
    });
  }

  // ---- The two places ----------------------------------------------------
  const store = {
    database: null,
    answered: false,
    indexedDocument: null,

    localLoad() {
      let text = null;
      try { text = localStorage.getItem(kDocumentKey); } catch (e) { warn('localStorage unreadable: ' + e); }
      return text === null ? 0 : textForProgram(text);
    },
    localSave(documentText) {
      if (steppedBack) return 0;
      try {
        localStorage.setItem(kDocumentKey, documentText);
        return 1;
      } catch (e) {
        warn('localStorage refused the save: ' + e);
        return 0;
      }
    },
    localKeepAside(documentText) {
      const name = kDocumentKey + '.damaged-' + Date.now();
      try { localStorage.setItem(name, documentText); } catch (e) { warn('cannot keep ' + name + ': ' + e); }
    },

    idbAnswered() { return this.answered; },
    idbLoad() { return this.indexedDocument === null ? 0 : textForProgram(this.indexedDocument); },
    // 2: the put is under way and its end is told to the program; 0: refused.
    // A put that has not completed in a while counts as refused until it does.
    idbSave(documentText, sequence) {
      const transaction = this.put(kDocumentKey, documentText);
      if (!transaction) return 0;
      const overdue = setTimeout(() => {
        warn('IndexedDB has not finished a save');
        Module._plonkaro_store_settled(sequence, 0);
      }, kSaveOverdueMs);
      transaction.oncomplete = () => {
        clearTimeout(overdue);
        Module._plonkaro_store_settled(sequence, 1);
      };
      transaction.onabort = () => {
        clearTimeout(overdue);
        warn('IndexedDB refused the save: ' + (transaction.error || 'aborted'));
        Module._plonkaro_store_settled(sequence, 0);
      };
      return 2;
    },
    idbKeepAside(documentText) {
      this.put(kDocumentKey + '.damaged-' + Date.now(), documentText);
    },
    put(name, documentText) {
      if (!this.database || steppedBack) return null;
      try {
        const transaction = this.database.transaction('documents', 'readwrite', {durability: 'strict'});
        transaction.objectStore('documents').put(documentText, name);
        return transaction;
      } catch (e) {
        warn('IndexedDB refused the save: ' + e);
        return null;
      }
    },

    // IndexedDB's answer: the database to save into (null when it cannot
    // be used) and its document. The program hears of it if it started
    // before the answer.
    answer(database, documentText) {
      if (this.answered) return;
      this.answered = true;
      this.database = database;
      this.indexedDocument = documentText;
      if (programStarted) Module._plonkaro_store_arrived(documentText === null ? 0 : textForProgram(documentText));
    },
    // Opens the database and reads the document; resolves when IndexedDB
    // answered, whatever the answer.
    open() {
      return new Promise((resolve) => {
        const answer = (database, documentText) => {
          this.answer(database, documentText);
          resolve();
        };
        let request;
        try {
          request = indexedDB.open('plonkaro', 1);
        } catch (e) {
          warn('no IndexedDB: ' + e);
          answer(null, null);
          return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore('documents');
        request.onerror = () => { warn('cannot open IndexedDB: ' + request.error); answer(null, null); };
        request.onblocked = () => warn('IndexedDB is blocked by another tab');
        request.onsuccess = () => {
          const database = request.result;
          database.onversionchange = () => database.close();
          try {
            const read = database.transaction('documents', 'readonly').objectStore('documents').get(kDocumentKey);
            read.onsuccess = () => answer(database, typeof read.result === 'string' ? read.result : null);
            // What cannot be read is not written over either.
            read.onerror = () => { warn('cannot read IndexedDB: ' + read.error); answer(null, null); };
          } catch (e) {
            warn('cannot read IndexedDB: ' + e);
            answer(null, null);
          }
        };
      });
    },
  };
  Module.plonkaroStore = store;

  // ---- The start -----------------------------------------------------------
  // Started at once, while the program is fetched and compiled.
  const storeTaken = takeTheStore();
  const indexedDbAnswered = storeTaken.then(() => store.open());
  Module.preRun = [].concat(Module.preRun || [], [() => {
    if (store.answered) return;
    addRunDependency('plonkaro-store');
    let waiting = true;
    const start = () => {
      if (!waiting) return;
      waiting = false;
      if (!store.answered) warn('IndexedDB has not answered; starting from localStorage');
      removeRunDependency('plonkaro-store');
    };
    indexedDbAnswered.then(start);
    // Never without the lock; then no longer than a moment for IndexedDB.
    storeTaken.then(() => setTimeout(start, kIndexedDbWaitMs));
  }]);
  Module.postRun = [].concat(Module.postRun || [], [() => { programStarted = true; }]);

  // ---- Storage the browser keeps -----------------------------------------
  // Asked at the first touch, click or key: Firefox asks the player, and a
  // question out of the blue at the start would be in the way.
  let persistenceAsked = false;
  function askToKeepStorage() {
    if (persistenceAsked) return;
    persistenceAsked = true;
    const storage = navigator.storage;
    if (!storage || typeof storage.persist !== 'function') return;
    const persisted = typeof storage.persisted === 'function' ? storage.persisted() : Promise.resolve(false);
    persisted.then((kept) => (kept ? true : storage.persist())).then((kept) => {
      if (!kept) warn('the browser may clear the store when it runs short of space');
    }, () => {});
  }
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
    window.addEventListener(type, askToKeepStorage, {capture: true, passive: true, once: true});
  }

  // For the browser tests: the line that progress cannot be saved.
  if (window.plonkaro) {
    window.plonkaro.savingNoticeShown = () => programStarted && Module._plonkaro_saving_notice_shown() !== 0;
  }
})();
