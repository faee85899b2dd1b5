// The game's page as the tests see it: window.plonkaro's state, the stage's
// mapping to client pixels, taps on named controls, and waits on the state.
import { assertSameCategories } from './categories.mjs';
import { sleep } from './chromium.mjs';
import { clientCentre } from './screens.mjs';
import { Touchscreen } from './touch.mjs';

export class GamePage {
  constructor(page, touch) {
    this.page = page;
    this.touch = touch;
    this.console = [];
    page.on('console', (message) => this.console.push(message.text()));
    page.on('pageerror', (error) => this.console.push(`pageerror: ${error.message}`));
  }

  static async open(page, url, { timeout = 60000 } = {}) {
    const game = new GamePage(page, await Touchscreen.of(page));
    await game.load(url, { timeout });
    return game;
  }

  async load(url, { timeout = 60000 } = {}) {
    await this.page.goto(url, { waitUntil: 'load', timeout });
    await this.waitUntilReady({ timeout });
  }

  async reload({ timeout = 60000 } = {}) {
    await this.page.reload({ waitUntil: 'load', timeout });
    await this.waitUntilReady({ timeout });
  }

  async waitUntilReady({ timeout = 60000 } = {}) {
    await this.page.waitForFunction(() => Boolean(window.plonkaro && window.plonkaro.ready), { timeout, polling: 50 });
    await this.page.evaluate(() => window.plonkaro.ready);
  }

  async dump() {
    const text = await this.page.evaluate(() => window.plonkaro.dump());
    const state = typeof text === 'string' ? JSON.parse(text) : text;
    if (!this.categoriesChecked && state && state.categories) {
      assertSameCategories(state.categories);
      this.categoriesChecked = true;
    }
    return state;
  }

  async set(key, value) {
    await this.page.evaluate((k, text) => window.plonkaro.set(k, text), key, JSON.stringify(value));
  }

  stage() {
    return this.page.evaluate(() => ({ ...window.plonkaro.stage }));
  }

  // The mapping from stage pixels to client pixels; the stage is laid out
  // as a scaled rectangle, so two points fix it.
  async mapping() {
    const [a, b, stage] = await this.page.evaluate(() => [
      window.plonkaro.stageToClient(0, 0),
      window.plonkaro.stageToClient(window.plonkaro.stage.width, window.plonkaro.stage.height),
      window.plonkaro.stage,
    ]);
    const sx = (b.x - a.x) / stage.width;
    const sy = (b.y - a.y) / stage.height;
    return (x, y) => ({ x: a.x + x * sx, y: a.y + y * sy });
  }

  // Waits for n of the page's animation frames (the game's frames).
  frames(n = 1) {
    return this.page.evaluate(
      (count) =>
        new Promise((resolve) => {
          let left = count;
          const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
          requestAnimationFrame(next);
        }),
      n,
    );
  }

  // Polls the state until test(state) holds; throws with the last state
  // (or what it lacked) after the timeout.
  async waitFor(test, { timeout = 20000, what = 'the state', interval = 50 } = {}) {
    const end = Date.now() + timeout;
    let state;
    for (;;) {
      state = await this.dump();
      if (test(state)) return state;
      if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${what}; last state: ${brief(state)}`);
      await sleep(interval);
    }
  }

  control(state, name) {
    const found = (state.controls || []).find((c) => c.name === name);
    if (!found) throw new Error(`no control ${name} in ${state.view}: ${(state.controls || []).map((c) => c.name).join(', ')}`);
    return found;
  }

  // A tap with one finger on the centre of a named control of the top view.
  async tapControl(name) {
    const state = await this.dump();
    const box = this.control(state, name);
    const point = await clientCentre(this.page, box);
    await this.tap(point.x, point.y);
  }

  async tap(x, y) {
    await this.touch.down(x, y);
    await this.frames(2);
    await this.touch.up();
    await this.frames(1);
  }
}

// The state without its long parts, for messages.
export function brief(state) {
  if (!state) return String(state);
  const { store, sound, controls, tiles, ...rest } = state;
  return JSON.stringify({
    ...rest,
    controls: controls && controls.map((c) => c.name),
    tiles: tiles && tiles.map((t) => `${t.letter}@${Math.round(t.x)},${Math.round(t.y)}${t.awake ? '*' : ''}`),
    sound: sound && { music: sound.music, jingle: sound.jingle, stopAll: sound.stopAll },
  });
}

export const kMenu = 'MarvoltHomeView';
// Every category, as the program reports it (categories.mjs).
export { kCategories } from './categories.mjs';
