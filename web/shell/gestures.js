// The browser's own gestures never act on the game (a --pre-js after
// page.js): no context menu, no scrolling or zooming with a finger, no
// double-tap zoom. The hint to turn the device swallows every tap while it
// shows.

(function () {
  'use strict';
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());
  const turnHint = document.getElementById('turn');
  if (turnHint) {
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend',
                        'touchcancel', 'mousedown', 'mousemove', 'mouseup', 'click', 'wheel']) {
      turnHint.addEventListener(type, (e) => {
        e.stopPropagation();
        if (e.cancelable) e.preventDefault();
      }, {passive: false});
    }
  }
})();
