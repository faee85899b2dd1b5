// The page around the game, run before the program starts (the first of
// Emscripten's --pre-js files; its optimizer of Debian's 3.1.6 mangles
// destructuring, so there is none): the canvas, the start that worked or
// failed, and window.plonkaro for the browser tests. The program calls in
// through Module.plonkaroPage (src/web/).
//
// Module.plonkaroPage is what the page's files share: whether the program
// runs, whether the page is shown (visibility.js keeps it), and every touch,
// click and key. Beside it, one concern each: sound.js (Web Audio),
// visibility.js (the page hidden and shown), back.js (the back button),
// gestures.js (the browser's own gestures kept off the game), pictures.js
// (pictures kept between starts), screen.js (the stage's size),
// wakelock.js and vibrate.js. The store's side is a library of the store's
// own (src/platform/store/browser/).

(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  Module.canvas = canvas;

  function textFromProgram(at) { return at ? UTF8ToString(at) : null; }

  let resolveReady, rejectReady;
  const page = {
    running: false,
    visible: document.visibilityState !== 'hidden',

    // Every touch, click and key may be the first one the browser counts
    // as the player's: the one that lets sound start, or a history entry
    // be pushed.
    onEveryGesture(handler) {
      for (const type of ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'click', 'keydown']) {
        window.addEventListener(type, handler, {capture: true, passive: true});
      }
    },

    firstFramePresented(width, height) {
      page.running = true;
      api.stage = {width, height};
      api.firstFrameMs = performance.now();
      // Only a build whose checks are on has this: it makes one fail on purpose.
      if (Module._plonkaro_fail_check) api.failCheck = () => Module._plonkaro_fail_check();
      window.firstFrameMs = api.firstFrameMs;
      document.documentElement.classList.add('running');
      resolveReady();
    },
    // The program could not start, or it stopped: the page calls into it
    // no more.
    failed(why) {
      page.running = false;
      const notice = document.getElementById('failed');
      if (notice) notice.hidden = false;
      console.error('plonkaro: ' + why);
      rejectReady(new Error(why));
    },
    // A check of the program failed; the program aborts right after.
    failedCheck(condition, file, line) {
      api.failedCheck = {condition, file, line};
      page.failed(file + ':' + line + ': check failed: ' + condition);
    },
    keepAwake() { Module.plonkaroWakeLock.keepAwake(); },
  };
  Module.plonkaroPage = page;
  Module.onAbort = (what) => page.failed('the program stopped: ' + what);

  const api = {
    ready: new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; }),
    stage: null,
    firstFrameMs: null,
    failedCheck: null,  // {condition, file, line} of the program's check that failed
    dump() {
      const text = page.running ? textFromProgram(Module._plonkaro_dump()) : null;
      return text === null ? null : JSON.parse(text);
    },
    set(key, jsonText) {
      if (!page.running) throw new Error('plonkaro: the game is not running yet');
      if (!Module.ccall('plonkaro_set', 'number', ['string', 'string'], [key, jsonText])) {
        throw new Error('plonkaro: not a JSON value: ' + jsonText);
      }
    },
    // A stage point in the page's CSS pixels, where a touch must land.
    stageToClient(x, y) {
      const layout = JSON.parse(textFromProgram(Module._plonkaro_layout()));
      const box = canvas.getBoundingClientRect();
      const perCanvasX = box.width / layout.canvas.w, perCanvasY = box.height / layout.canvas.h;
      const scale = layout.stage.w / api.stage.width;
      return {
        x: box.left + (layout.stage.x + x * scale) * perCanvasX,
        y: box.top + (layout.stage.y + y * scale) * perCanvasY,
      };
    },
  };
  window.plonkaro = api;
})();
