// A short buzz of the phone when a tile is taken and when a word is solved
// (the program asks through Module.plonkaroVibrate, src/web/WebSystem.cpp,
// only while its sound is on). Browsers without navigator.vibrate, and those
// that refuse it, stay still. Run before the program starts (Emscripten's
// --pre-js), beside page.js. Every length asked for is kept in
// window.plonkaroVibrations for the browser tests.

(function () {
  'use strict';
  const asked = [];
  window.plonkaroVibrations = asked;
  Module.plonkaroVibrate = function (ms) {
    asked.push(ms);
    if (typeof navigator.vibrate !== 'function') return;
    try {
      navigator.vibrate(ms);
    } catch (e) {
      // Not allowed here (no touch yet, a frame without permission): no buzz.
    }
  };
})();
