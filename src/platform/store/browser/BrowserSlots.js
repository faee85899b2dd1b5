// The page's side of the browser's two document slots (BrowserSlots.cpp),
// an Emscripten --js-library: the functions below are what the program
// imports, and what they share is the object plonkaroSlots.
//
// The store's document lives in two places: localStorage, which saves at
// once, and IndexedDB, whose saves count only once their transaction has
// completed. IndexedDB is opened as the program's script starts, while the
// program is still being fetched and compiled, and its document read as
// soon as this page may use the store (OnePageAtATime.js); the program
// waits for it a bounded time only, and takes its document in when it
// answers later (plonkaro_store_arrived). The end of every put is told to
// the program too (plonkaro_store_settled); both go to the IndexedDB slot
// that the program made, whose address it gave (plonkaro_browser_idb_listen).
//
// Library code is copied into the program's JavaScript by the emscripten of
// Debian (3.1.6): members are written `name: function`, and nothing is
// destructured, which its optimizer mangles.

mergeInto(LibraryManager.library, {
  $plonkaroSlots__deps: ['$plonkaroOnePage', '$plonkaroKeptStorage'],
  // Started as the program's script runs, before the program is compiled.
  $plonkaroSlots__postset: 'plonkaroSlots.start();',
  $plonkaroSlots: {
    documentKey: 'plonkaro.store',
    // How long the start waits for IndexedDB once the program could start.
    indexedDbWaitMs: 1000,
    // A save to IndexedDB that takes longer than this is not counted on.
    saveOverdueMs: 5000,

    database: null,
    answered: false,
    indexedDocument: null,
    programStarted: false,
    // The program's IndexedDB slot, the address that it is called back
    // with, or 0 while there is none.
    slot: 0,

    warn: function (message) { console.warn('plonkaro: store: ' + message); },
    // Text handed to the program, in memory it frees.
    textForProgram: function (text) {
      const size = lengthBytesUTF8(text) + 1;
      const at = _malloc(size);
      stringToUTF8(text, at, size);
      return at;
    },
    damagedName: function () { return plonkaroSlots.documentKey + '.damaged-' + Date.now(); },

    // ---- localStorage ----------------------------------------------------
    localLoad: function () {
      let text = null;
      try {
        text = localStorage.getItem(plonkaroSlots.documentKey);
      } catch (e) {
        plonkaroSlots.warn('localStorage unreadable: ' + e);
      }
      return text === null ? 0 : plonkaroSlots.textForProgram(text);
    },
    localSave: function (documentText) {
      if (plonkaroOnePage.steppedBack) return 0;
      try {
        localStorage.setItem(plonkaroSlots.documentKey, documentText);
        return 1;
      } catch (e) {
        plonkaroSlots.warn('localStorage refused the save: ' + e);
        return 0;
      }
    },
    localKeepAside: function (documentText) {
      const name = plonkaroSlots.damagedName();
      try {
        localStorage.setItem(name, documentText);
      } catch (e) {
        plonkaroSlots.warn('cannot keep ' + name + ': ' + e);
      }
    },

    // ---- IndexedDB -------------------------------------------------------
    idbLoad: function () {
      const text = plonkaroSlots.indexedDocument;
      return text === null ? 0 : plonkaroSlots.textForProgram(text);
    },
    // 1: the put is under way and its end is told to the program; 0: refused.
    // A put that has not completed in a while counts as refused until it does.
    idbSave: function (documentText, sequence) {
      const self = plonkaroSlots;
      const transaction = self.put(self.documentKey, documentText);
      if (!transaction) return 0;
      const overdue = setTimeout(() => {
        self.warn('IndexedDB has not finished a save');
        self.settled(sequence, 0);
      }, self.saveOverdueMs);
      transaction.oncomplete = () => {
        clearTimeout(overdue);
        self.settled(sequence, 1);
      };
      transaction.onabort = () => {
        clearTimeout(overdue);
        self.warn('IndexedDB refused the save: ' + (transaction.error || 'aborted'));
        self.settled(sequence, 0);
      };
      return 1;
    },
    // The end of a put, told to the slot there is now.
    settled: function (sequence, saved) {
      if (plonkaroSlots.slot) _plonkaro_store_settled(plonkaroSlots.slot, sequence, saved);
    },
    idbKeepAside: function (documentText) { plonkaroSlots.put(plonkaroSlots.damagedName(), documentText); },
    put: function (name, documentText) {
      const database = plonkaroSlots.database;
      if (!database || plonkaroOnePage.steppedBack) return null;
      try {
        const transaction = database.transaction('documents', 'readwrite', {durability: 'strict'});
        transaction.objectStore('documents').put(documentText, name);
        return transaction;
      } catch (e) {
        plonkaroSlots.warn('IndexedDB refused the save: ' + e);
        return null;
      }
    },

    // IndexedDB's answer: the database to save into (null when it cannot
    // be used) and its document. The program's slot hears of it if it was
    // made before the answer.
    answer: function (database, documentText) {
      const self = plonkaroSlots;
      if (self.answered) return;
      self.answered = true;
      self.database = database;
      self.indexedDocument = documentText;
      if (self.slot) _plonkaro_store_arrived(self.slot, documentText === null ? 0 : self.textForProgram(documentText));
    },
    // Opens the database: resolves with it, or with null when it cannot be
    // used. Opening reads nothing, so it need not wait for the store.
    openDatabase: function () {
      const self = plonkaroSlots;
      return new Promise((resolve) => {
        let request;
        try {
          request = indexedDB.open('plonkaro', 1);
        } catch (e) {
          self.warn('no IndexedDB: ' + e);
          resolve(null);
          return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore('documents');
        request.onerror = () => { self.warn('cannot open IndexedDB: ' + request.error); resolve(null); };
        request.onblocked = () => self.warn('IndexedDB is blocked by another tab');
        request.onsuccess = () => {
          const database = request.result;
          database.onversionchange = () => database.close();
          resolve(database);
        };
      });
    },
    // Reads the document of the opened database (or of none); resolves when
    // IndexedDB answered, whatever the answer.
    read: function (database) {
      const self = plonkaroSlots;
      return new Promise((resolve) => {
        const answer = (usable, documentText) => {
          self.answer(usable, documentText);
          resolve();
        };
        if (!database) {
          answer(null, null);
          return;
        }
        try {
          const read = database.transaction('documents', 'readonly').objectStore('documents').get(self.documentKey);
          read.onsuccess = () => answer(database, typeof read.result === 'string' ? read.result : null);
          // What cannot be read is not written over either.
          read.onerror = () => { self.warn('cannot read IndexedDB: ' + read.error); answer(null, null); };
        } catch (e) {
          self.warn('cannot read IndexedDB: ' + e);
          answer(null, null);
        }
      });
    },

    // ---- The start -------------------------------------------------------
    // The store is asked for and IndexedDB opened at once, side by side;
    // its document is read once the store is this page's. The program
    // starts when IndexedDB answered or a moment after the store was taken,
    // never before.
    start: function () {
      const self = plonkaroSlots;
      const storeTaken = plonkaroOnePage.take();
      const opened = self.openDatabase();
      const indexedDbAnswered = storeTaken.then(() => opened).then((database) => self.read(database));
      addOnPreRun(() => {
        if (self.answered) return;
        addRunDependency('plonkaro-store');
        let waiting = true;
        const go = () => {
          if (!waiting) return;
          waiting = false;
          if (!self.answered) self.warn('IndexedDB has not answered; starting from localStorage');
          removeRunDependency('plonkaro-store');
        };
        indexedDbAnswered.then(go);
        storeTaken.then(() => setTimeout(go, self.indexedDbWaitMs));
      });
      addOnPostRun(() => { self.programStarted = true; });
      plonkaroKeptStorage.askAtFirstGesture();
      // For the browser tests: the line that progress cannot be saved.
      if (window.plonkaro) {
        window.plonkaro.savingNoticeShown = () => self.programStarted && _plonkaro_saving_notice_shown() !== 0;
      }
    },
  },

  plonkaro_browser_local_load__deps: ['$plonkaroSlots'],
  plonkaro_browser_local_load: function () { return plonkaroSlots.localLoad(); },
  plonkaro_browser_local_save__deps: ['$plonkaroSlots'],
  plonkaro_browser_local_save: function (documentAt) { return plonkaroSlots.localSave(UTF8ToString(documentAt)); },
  plonkaro_browser_local_keep_aside__deps: ['$plonkaroSlots'],
  plonkaro_browser_local_keep_aside: function (documentAt) { plonkaroSlots.localKeepAside(UTF8ToString(documentAt)); },
  plonkaro_browser_idb_answered__deps: ['$plonkaroSlots'],
  plonkaro_browser_idb_answered: function () { return plonkaroSlots.answered ? 1 : 0; },
  plonkaro_browser_idb_load__deps: ['$plonkaroSlots'],
  plonkaro_browser_idb_load: function () { return plonkaroSlots.idbLoad(); },
  plonkaro_browser_idb_save__deps: ['$plonkaroSlots'],
  plonkaro_browser_idb_save: function (documentAt, sequence) {
    return plonkaroSlots.idbSave(UTF8ToString(documentAt), sequence);
  },
  plonkaro_browser_idb_listen__deps: ['$plonkaroSlots'],
  plonkaro_browser_idb_listen: function (slot) { plonkaroSlots.slot = slot; },
  plonkaro_browser_idb_keep_aside__deps: ['$plonkaroSlots'],
  plonkaro_browser_idb_keep_aside: function (documentAt) { plonkaroSlots.idbKeepAside(UTF8ToString(documentAt)); },
});
