// Storage that fails as a full origin, a broken or private browser makes it
// fail, installed in a page before any of its scripts runs. The faults are
// switched through window.storageFaults, so that a test can let the
// storage work again in a running page:
//   localThrows  localStorage.setItem throws QuotaExceededError
//   openThrows   indexedDB.open throws
//   openHangs    indexedDB.open never answers until release() is called
//   aborts       every readwrite transaction of IndexedDB aborts
//   putsHang     every readwrite transaction of IndexedDB never ends
// window.storageFaults.events records when indexedDB.open was called and
// when the program's code was compiled, in the page's clock.
export async function injectStorageFaults(page, faults) {
  await page.evaluateOnNewDocument((initial) => {
    const state = {
      ...initial,
      events: [],
      held: [],
      release() {
        state.openHangs = false;
        for (const open of state.held.splice(0)) open();
      },
    };
    window.storageFaults = state;
    const note = (what) => state.events.push({ what, at: performance.now() });

    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (state.localThrows) throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };

    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (...args) {
      note('indexedDB.open');
      if (state.openThrows) throw new DOMException('no database here', 'InvalidStateError');
      if (!state.openHangs) return open.apply(this, args);
      // A stand-in request that answers only once released, then as the
      // real one does.
      const factory = this;
      const standIn = { result: undefined, error: null };
      state.held.push(() => {
        const real = open.apply(factory, args);
        for (const type of ['upgradeneeded', 'success', 'error', 'blocked']) {
          real.addEventListener(type, (event) => {
            standIn.result = real.result;
            standIn.error = real.error;
            if (typeof standIn['on' + type] === 'function') standIn['on' + type](event);
          });
        }
      });
      return standIn;
    };

    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (...args) {
      if (state.putsHang && args[1] === 'readwrite') {
        return { objectStore: () => ({ put() {} }), abort() {} };
      }
      const made = transaction.apply(this, args);
      // After the caller's requests are queued, before any of them runs.
      if (state.aborts && args[1] === 'readwrite') {
        queueMicrotask(() => {
          try {
            made.abort();
          } catch {}
        });
      }
      return made;
    };

    for (const name of ['compile', 'compileStreaming', 'instantiate', 'instantiateStreaming']) {
      const original = WebAssembly[name];
      if (!original) continue;
      WebAssembly[name] = function (...args) {
        return original.apply(this, args).then((made) => {
          note('wasm compiled');
          return made;
        });
      };
    }
  }, faults);
}

// The page's line that says progress cannot be saved just now.
export function savingNoticeShown(page) {
  return page.evaluate(() => window.plonkaro.savingNoticeShown());
}
