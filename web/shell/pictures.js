// The pictures the program paints for its first frame, kept between starts
// in a cache of the page's own (the Cache API), so that a start after the
// first copies their pixels instead of painting them (Emscripten's
// --pre-js). Only those: they are what the start waits for, and all of
// them are read before the program starts; a picture painted later (a
// puzzle's) is painted as it always was, and costs no memory meanwhile.
// The program hands the first frame's pictures over once that frame is on
// the screen, then closes the keeper (close()). The cache is
// named after the program's WebAssembly (make_site.py writes its digest
// into the name), so a new build paints afresh; the program checks every
// copy it is handed and paints a damaged one again. Reading starts with
// this script, while the WebAssembly is fetched and compiled; the program
// waits for it a bounded time, and without it simply paints.
// The program calls in through Module.plonkaroPictures (src/web/BrowserPictures.cpp).

(function () {
  'use strict';
  const kName = 'plonkaro.pictures:@WASM@';
  const kPrefix = 'plonkaro.pictures:';
  // The most pictures kept, and how long the program waits for them.
  const kMostKept = 64;
  const kLongestWaitMs = 1500;
  // Writing waits until the first frames are on the screen.
  const kWriteDelayMs = 1000;

  function warn(message) { console.warn('plonkaro: pictures: ' + message); }
  function urlOf(key) { return new URL('plonkaro-pictures/' + encodeURIComponent(key), location.href).href; }

  const pictures = {
    found: new Map(), // key -> bytes, read at start, each handed out once
    kept: 0,
    cache: null,
    pending: [],
    writing: false,

    open() {
      if (typeof caches === 'undefined' || !window.isSecureContext) return Promise.resolve();
      // A browser may refuse the cache at once (a private window): the
      // program then paints as it would without one.
      try {
        return this.readAll();
      } catch (e) {
        warn('no cache: ' + e);
        return Promise.resolve();
      }
    },
    readAll() {
      // Caches of earlier builds go.
      caches.keys().then((names) => names.filter((name) => name.startsWith(kPrefix) && name !== kName)
        .forEach((name) => caches.delete(name))).catch(() => {});
      return caches.open(kName).then((cache) => {
        this.cache = cache;
        return cache.keys();
      }).then((requests) => {
        this.kept = requests.length;
        const base = urlOf('');
        return Promise.all(requests.map((request) => this.cache.match(request)
          .then((response) => response && response.arrayBuffer())
          .then((bytes) => {
            if (bytes && !this.closed && request.url.startsWith(base)) {
              this.found.set(decodeURIComponent(request.url.slice(base.length)), new Uint8Array(bytes));
            }
          }, () => {})));
      }).catch((e) => warn('cannot read the cache: ' + e));
    },
    read(key, body, bodySize, trailer, trailerSize) {
      const bytes = this.found.get(key);
      if (!bytes) return 0;
      this.found.delete(key);
      if (bytes.length !== bodySize + trailerSize) return 0;
      HEAPU8.set(bytes.subarray(0, bodySize), body);
      HEAPU8.set(bytes.subarray(bodySize), trailer);
      return 1;
    },
    closed: false,
    keeping() { return this.cache !== null && this.kept < kMostKept && !this.closed; },
    // The copies not handed out by now are of pictures this start does not
    // show (another window size, say): they go rather than stay in memory.
    close() {
      this.closed = true;
      this.found.clear();
    },
    keep(key, body, bodySize, trailer, trailerSize) {
      if (!this.keeping()) return;
      const copy = new Uint8Array(bodySize + trailerSize);
      copy.set(HEAPU8.subarray(body, body + bodySize));
      copy.set(HEAPU8.subarray(trailer, trailer + trailerSize), bodySize);
      this.kept++;
      this.pending.push([key, copy]);
      if (!this.writing) {
        this.writing = true;
        setTimeout(() => this.writeNext(), kWriteDelayMs);
      }
    },
    writeNext() {
      const next = this.pending.shift();
      if (!next) {
        this.writing = false;
        return;
      }
      const response = new Response(next[1], {headers: {'Content-Type': 'application/octet-stream'}});
      this.cache.put(urlOf(next[0]), response).catch((e) => warn('cannot keep ' + next[0] + ': ' + e))
        .then(() => this.writeNext());
    },
  };
  Module.plonkaroPictures = pictures;

  let read = false;
  const reading = pictures.open().then(() => { read = true; });
  Module.preRun = [].concat(Module.preRun || [], [() => {
    if (read) return;
    addRunDependency('plonkaro-pictures');
    const timeout = setTimeout(() => { warn('the cache does not answer'); done(); }, kLongestWaitMs);
    let finished = false;
    function done() {
      if (finished) return;
      finished = true;
      clearTimeout(timeout);
      removeRunDependency('plonkaro-pictures');
    }
    reading.then(done);
  }]);
})();
