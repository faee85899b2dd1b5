// The screen is kept awake while the game is shown: the page asks for a
// Screen Wake Lock, again each time it is shown after being hidden (the
// browser releases the lock with the hidden page), and again at a touch
// where the browser refused it before one. Where the browser has no wake
// lock, the game plays all the same.
//
// The browser's wake lock is replaced before the page loads by one that
// records each request, grants or refuses it, and releases its locks when
// the page is hidden, as browsers do.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startChromium } from './lib/chromium.mjs';
import { GamePage, kCategories, kMenu } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { siteFolder, startServer } from './lib/server.mjs';
import { newTab } from './lib/session.mjs';

// Installed in the page before its scripts run. mode: 'grant' grants every
// request; 'refuseUntilTouch' refuses those before the first touch ends;
// 'missing' takes the wake lock away.
function fakeWakeLock(mode) {
  if (mode === 'missing') {
    delete Navigator.prototype.wakeLock;
    return;
  }
  const record = { requests: [], held: 0, touched: false };
  window.__wakeLock = record;
  const held = new Set();
  class Sentinel extends EventTarget {
    constructor(type) {
      super();
      this.type = type;
      this.released = false;
    }
    release() {
      if (!this.released) {
        this.released = true;
        held.delete(this);
        record.held = held.size;
        this.dispatchEvent(new Event('release'));
      }
      return Promise.resolve();
    }
  }
  // Ahead of the page's own listeners: registered first.
  window.addEventListener('touchend', () => (record.touched = true), { capture: true });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') for (const lock of [...held]) lock.release();
  });
  const wakeLock = {
    request(type) {
      const refused = mode === 'refuseUntilTouch' && !record.touched;
      record.requests.push({ type, visible: document.visibilityState === 'visible', refused });
      if (refused) return Promise.reject(new DOMException('no touch yet', 'NotAllowedError'));
      const lock = new Sentinel(type);
      held.add(lock);
      record.held = held.size;
      return Promise.resolve(lock);
    },
  };
  Object.defineProperty(Navigator.prototype, 'wakeLock', { configurable: true, get: () => wakeLock });
}

let server;
let chromium;
before(async () => {
  server = await startServer(siteFolder());
  chromium = await startChromium();
});
after(async () => {
  await chromium.close();
  await server.stop();
});

async function open(mode) {
  const page = await newTab(chromium.browser, kPhone);
  await page.evaluateOnNewDocument(fakeWakeLock, mode);
  const game = await GamePage.open(page, server.url);
  await game.waitFor((s) => s.view === kMenu && !s.transition, { what: 'the menu' });
  return game;
}

const record = (game) => game.page.evaluate(() => JSON.parse(JSON.stringify(window.__wakeLock)));

// Waits until the record passes `holds`; fails with the record and `what`.
async function waitForRecord(game, holds, what) {
  const end = Date.now() + 5000;
  for (;;) {
    const seen = await record(game);
    if (holds(seen)) return seen;
    if (Date.now() > end) assert.fail(`waited for ${what}: ${JSON.stringify(seen)}`);
    await game.frames(1).catch(() => {}); // no frames while hidden
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

test('asked for at start, released with the hidden page and asked for again when it is shown', { timeout: 90000 }, async () => {
  const game = await open('grant');
  try {
    let seen = await waitForRecord(game, (r) => r.held === 1, 'a lock held at start');
    assert.deepEqual(seen.requests, [{ type: 'screen', visible: true, refused: false }]);

    for (let round = 1; round <= 2; round++) {
      const other = await chromium.browser.newPage();
      await other.bringToFront();
      await game.page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
      seen = await record(game);
      assert.equal(seen.held, 0, 'the hidden page holds no lock');
      await game.page.bringToFront();
      await game.page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 5000 });
      seen = await waitForRecord(game, (r) => r.held === 1 && r.requests.length === round + 1, `a new lock after showing ${round}`);
      assert.ok(seen.requests.every((r) => r.type === 'screen' && r.visible), JSON.stringify(seen.requests));
      await other.close();
    }
  } finally {
    await game.page.close();
  }
});

test('refused before the first touch: asked for again by the time the touch ends', { timeout: 90000 }, async () => {
  const game = await open('refuseUntilTouch');
  try {
    let seen = await record(game);
    assert.ok(seen.requests.length >= 1 && seen.requests.every((r) => r.refused), `refused at start: ${JSON.stringify(seen.requests)}`);
    assert.equal(seen.held, 0);
    await game.tapControl(kCategories[0].box);
    seen = await waitForRecord(game, (r) => r.held === 1, 'a lock after the touch');
    assert.deepEqual(seen.requests.at(-1), { type: 'screen', visible: true, refused: false });
    // Held: later touches ask for nothing more.
    const asked = seen.requests.length;
    await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { what: 'the puzzle' });
    await game.tap(100, 100);
    assert.equal((await record(game)).requests.length, asked);
  } finally {
    await game.page.close();
  }
});

test('a browser without a wake lock: the game starts and plays', { timeout: 90000 }, async () => {
  const game = await open('missing');
  try {
    assert.equal(await game.page.evaluate(() => 'wakeLock' in navigator), false);
    await game.tapControl(kCategories[0].box);
    await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { what: 'the puzzle' });
    const errors = game.console.filter((line) => line.startsWith('pageerror'));
    assert.deepEqual(errors, []);
  } finally {
    await game.page.close();
  }
});
