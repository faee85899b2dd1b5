// The screen kept awake while the game is shown, run before the program
// starts (a --pre-js beside page.js). A Screen Wake Lock lasts only while
// the page is visible: the browser releases it when the page is hidden
// (another app or tab, the lock screen), so it is asked for again each time
// the page is shown, and at a touch, click or key where the browser refused
// it before one. Where the browser has no wake lock, nothing happens.
// The program asks through Module.plonkaroPage.keepAwake (web/shell/page.js).

(function () {
  'use strict';
  let wanted = false;
  let lock = null;
  let asking = false;

  function ask() {
    if (!wanted || lock || asking || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    asking = true;
    let request;
    try {
      request = navigator.wakeLock.request('screen');
    } catch (e) {
      request = Promise.reject(e);
    }
    Promise.resolve(request).then((sentinel) => {
      asking = false;
      if (!sentinel || sentinel.released) return;
      lock = sentinel;
      sentinel.addEventListener('release', () => {
        if (lock === sentinel) lock = null;
      });
    }, () => {
      // Refused (no touch yet, a battery saver, a hidden page): the next
      // showing or touch asks again.
      asking = false;
    });
  }

  document.addEventListener('visibilitychange', ask);
  window.addEventListener('pageshow', ask);
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
    window.addEventListener(type, ask, {capture: true, passive: true});
  }

  Module.plonkaroWakeLock = {
    keepAwake() {
      wanted = true;
      ask();
    },
  };
})();
