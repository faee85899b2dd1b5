// The page hidden and shown (a --pre-js after sound.js). Hidden is the loss
// of focus at once: the browser stops the frames, so the program is called
// directly, and every sound stops. Shown again, sound may start again and
// the program goes on. Module.plonkaroPage.visible says which.

(function () {
  'use strict';
  const page = Module.plonkaroPage;
  const sound = Module.plonkaroSound;

  function setVisible(visible) {
    if (visible === page.visible) return;
    page.visible = visible;
    if (!page.running) return;
    if (visible) {
      sound.allow();
      Module._plonkaro_page_visible(1);
    } else {
      Module._plonkaro_page_visible(0);
      sound.stopAll();
      sound.pause();
    }
  }
  document.addEventListener('visibilitychange', () => setVisible(document.visibilityState === 'visible'));
  window.addEventListener('pagehide', () => setVisible(false));
  window.addEventListener('pageshow', () => setVisible(document.visibilityState === 'visible'));
})();
