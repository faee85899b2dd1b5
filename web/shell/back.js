// The back button or gesture is the game's back key (a --pre-js after
// page.js). A guard entry in the history catches it; it is pushed at the
// first touch or click, since a browser skips entries that a page pushed
// before the player touched it. The program leaves the page through
// Module.plonkaroPage.leave (src/web/WebSystem.cpp).

(function () {
  'use strict';
  const page = Module.plonkaroPage;
  let leaving = false;
  let guarded = false;

  function pushGuard() {
    if (guarded || leaving) return;
    history.pushState({plonkaroGuard: true}, '');
    guarded = true;
  }
  window.addEventListener('popstate', () => {
    guarded = false;
    if (leaving || !page.running) return;
    const ended = Module._plonkaro_back_key();
    if (!ended) pushGuard();
  });
  page.onEveryGesture(() => {
    if (page.running) pushGuard();
  });

  // The program ended (the back key in the menu): the browser goes back
  // past the guard entry, leaving the page.
  // A page opened on its own has nothing to go back to: it then tries to
  // close (an installed app's window may), and else stays, the game
  // going on in the menu and the next back key trying again.
  page.leave = () => {
    leaving = true;
    const steps = guarded ? -2 : -1;
    guarded = false;
    history.go(steps);
    setTimeout(() => {
      leaving = false;
      window.close();
    }, 500);
  };
})();
