// The page's side of Plonkaro in a browser, run before the program starts
// (Emscripten's --pre-js; its optimizer of Debian's 3.1.6 mangles
// destructuring, so there is none): sound through Web Audio, the back
// button, the page hidden and shown, the browser's own gestures kept off
// the game, and window.plonkaro for the browser tests. The program calls in
// through Module.plonkaroPage and Module.plonkaroSound (src/web/). Beside
// it: store.js (the store's two places), screen.js (the stage's size),
// wakelock.js, pictures.js (pictures kept between starts) and vibrate.js.

(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  Module.canvas = canvas;

  function textFromProgram(at) { return at ? UTF8ToString(at) : null; }
  function warn(message) { console.warn('plonkaro: ' + message); }

  let programRunning = false;
  let pageVisible = document.visibilityState !== 'hidden';

  // ---- Sound -------------------------------------------------------------
  // A browser lets a page make sound only after a touch, click or key. Until
  // then plays are remembered with the time they were asked for; when sound
  // is allowed, those still going on start where they would be by now.
  const sound = {
    context: null,
    buffers: [],
    plays: new Map(),  // channel -> {id, startMs, lengthMs, loops, askedAt, node}

    open() {
      if (this.context) return this.context;
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return null;
      this.context = new AudioContextClass();
      this.context.onstatechange = () => this.startWaiting();
      return this.context;
    },
    buffer(id, pcm, frames, rate) {
      const context = this.open();
      if (!context) return;
      const buffer = context.createBuffer(2, frames, rate);
      const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
      for (let i = 0, j = 0; i < frames; i++, j += 2) {
        left[i] = pcm[j] / 32768;
        right[i] = pcm[j + 1] / 32768;
      }
      this.buffers[id] = buffer;
    },
    play(id, channel, startMs, lengthMs, loops) {
      const play = {id, startMs, lengthMs, loops, askedAt: performance.now(), node: null};
      this.plays.set(channel, play);
      if (this.context && this.context.state === 'running') this.begin(channel, play);
    },
    begin(channel, play) {
      const buffer = this.buffers[play.id];
      const elapsed = performance.now() - play.askedAt;
      const left = play.lengthMs - elapsed;
      if (!buffer || left <= 0) {
        this.plays.delete(channel);
        return;
      }
      const duration = buffer.duration * 1000;
      const node = this.context.createBufferSource();
      node.buffer = buffer;
      node.loop = play.loops > 0;
      node.connect(this.context.destination);
      node.start(0, ((play.startMs + elapsed) % duration) / 1000);
      if (node.loop) node.stop(this.context.currentTime + left / 1000);
      node.onended = () => {
        if (this.plays.get(channel) === play) this.plays.delete(channel);
      };
      play.node = node;
    },
    stop(channel) {
      const play = this.plays.get(channel);
      if (!play) return;
      this.plays.delete(channel);
      if (play.node) {
        try { play.node.stop(); } catch (e) { /* it had ended */ }
        play.node.disconnect();
      }
    },
    stopAll() {
      for (const channel of [...this.plays.keys()]) this.stop(channel);
    },
    forget() { this.buffers = []; },
    startWaiting() {
      if (!this.context || this.context.state !== 'running') return;
      this.plays.forEach((play, channel) => {
        if (!play.node) this.begin(channel, play);
      });
    },
    // Called on every touch, click and key: the first one lets sound start.
    // WebKit unlocks only in the handler of a gesture it counts (a touchend
    // or click, not a touchstart), and older versions only when something
    // starts playing in it: a silent sample does.
    allow() {
      const context = this.open();
      if (context && context.state !== 'running' && pageVisible) {
        context.resume().then(() => this.startWaiting(), () => {});
        try {
          const silence = context.createBufferSource();
          silence.buffer = context.createBuffer(1, 1, context.sampleRate);
          silence.connect(context.destination);
          silence.start(0);
        } catch (e) { /* not allowed yet: a later gesture tries again */ }
      }
    },
    pause() { if (this.context) this.context.suspend(); },
  };
  Module.plonkaroSound = sound;

  // ---- The page around the game -----------------------------------------
  let resolveReady, rejectReady;
  const api = {
    ready: new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; }),
    stage: null,
    firstFrameMs: null,
    dump() {
      const text = programRunning ? textFromProgram(Module._plonkaro_dump()) : null;
      return text === null ? null : JSON.parse(text);
    },
    set(key, jsonText) {
      if (!programRunning) throw new Error('plonkaro: the game is not running yet');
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

  let leaving = false;
  let guarded = false;

  const page = {
    firstFramePresented(width, height) {
      programRunning = true;
      api.stage = {width, height};
      api.firstFrameMs = performance.now();
      window.firstFrameMs = api.firstFrameMs;
      document.documentElement.classList.add('running');
      resolveReady();
    },
    failed(why) {
      const notice = document.getElementById('failed');
      if (notice) notice.hidden = false;
      console.error('plonkaro: ' + why);
      rejectReady(new Error(why));
    },
    keepAwake() { Module.plonkaroWakeLock.keepAwake(); },
    // The program ended (the back key in the menu): the browser goes back
    // past the guard entry, leaving the page.
    // A page opened on its own has nothing to go back to: it then tries to
    // close (an installed app's window may), and else stays, the game
    // going on in the menu and the next back key trying again.
    leave() {
      leaving = true;
      const steps = guarded ? -2 : -1;
      guarded = false;
      history.go(steps);
      setTimeout(() => {
        leaving = false;
        window.close();
      }, 500);
    },
  };
  Module.plonkaroPage = page;
  Module.onAbort = (what) => page.failed('the program stopped: ' + what);

  // The back button or gesture is the game's back key. A guard entry in the
  // history catches it; it is pushed at the first touch or click, since a
  // browser skips entries that a page pushed before the player touched it.
  function pushGuard() {
    if (guarded || leaving) return;
    history.pushState({plonkaroGuard: true}, '');
    guarded = true;
  }
  window.addEventListener('popstate', () => {
    guarded = false;
    if (leaving || !programRunning) return;
    const ended = Module._plonkaro_back_key();
    if (!ended) pushGuard();
  });

  // Hidden is the loss of focus at once: the browser stops the frames, so
  // the program is called directly, and it stops every sound.
  function setVisible(visible) {
    if (visible === pageVisible) return;
    pageVisible = visible;
    if (!programRunning) return;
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

  // Every touch, click and key may be the first one.
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'click', 'keydown']) {
    window.addEventListener(type, () => {
      sound.allow();
      if (programRunning) pushGuard();
    }, {capture: true, passive: true});
  }

  // The browser's own gestures never act on the game.
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());
  // The hint to turn the device swallows every tap while it shows.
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
