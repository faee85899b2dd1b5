// The screen as the game gets it, run before the program starts (a second
// --pre-js beside page.js). The stage is the canvas's size when the game
// starts, in device pixels and held in landscape (src/web/WebMain.cpp); the
// canvas fills the viewport inside its safe area (index.html's style
// sheet), so an ordinary tab, whose viewport is smaller than the screen, is
// filled to its edges, and nothing lies under a notch or a rounded corner.
// The program reads the stage's density from Module.plonkaroScreen.

(function () {
  'use strict';
  const canvas = document.getElementById('canvas');

  // A phone or tablet held upright shows the hint to turn it (the style
  // sheet shows it while this matches); the game starts only once it is
  // turned, so that its stage is the viewport it will be played in rather
  // than a guess at it. A device without touch (a laptop) never waits: it
  // letterboxes whatever its window's shape.
  const upright = matchMedia('(orientation: portrait) and (pointer: coarse)');
  Module.preRun = [].concat(Module.preRun || [], [() => {
    if (!upright.matches) return;
    addRunDependency('plonkaro-landscape');
    const turned = () => {
      if (upright.matches) return;
      upright.removeEventListener('change', turned);
      removeRunDependency('plonkaro-landscape');
    };
    upright.addEventListener('change', turned);
  }]);

  // SDL sizes the canvas's backing store when the window is resized; the
  // safe area can change the canvas's size without that (a notch moving
  // to the other side), so such a change is told as a resize too.
  if (typeof ResizeObserver === 'function') {
    let seen = null;
    new ResizeObserver(() => {
      const box = canvas.getBoundingClientRect();
      const size = box.width + 'x' + box.height;
      if (seen !== null && size !== seen) window.dispatchEvent(new Event('resize'));
      seen = size;
    }).observe(canvas);
  }

  Module.plonkaroScreen = {
    // Pixels of an output this wide per CSS pixel of the canvas: the
    // stage's pixels per density-independent pixel, since the stage starts
    // at the output's size (the device pixel ratio, where the renderer
    // draws in device pixels).
    density(outputWidth) {
      const width = canvas.getBoundingClientRect().width;
      return width > 0 && outputWidth > 0 ? outputWidth / width : (window.devicePixelRatio || 1);
    },
  };
})();
