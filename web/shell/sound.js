// Sound through Web Audio (a --pre-js after page.js). The program calls in
// through Module.plonkaroSound (src/web/WebAudio.cpp).
//
// A browser lets a page make sound only after a touch, click or key. Until
// then plays are remembered with the time they were asked for; when sound
// is allowed, those still going on start where they would be by now.

(function () {
  'use strict';
  const page = Module.plonkaroPage;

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
      if (context && context.state !== 'running' && page.visible) {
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

  page.onEveryGesture(() => sound.allow());
})();
