// The browser's own gestures never act on the game's page: a pinch with
// two fingers does not zoom it, a vertical swipe does not scroll it (nor
// pull it to refresh). The touches are raw touch events, which a page that
// leaves them to the browser answers by zooming and scrolling. (The
// protocol's synthetic gestures do nothing in headless Chromium.)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { sleep } from './lib/chromium.mjs';
import { kMenu } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { openSession } from './lib/session.mjs';

const viewportState = (page) =>
  page.evaluate(() => ({
    scrollX: window.scrollX,
    scrollY: window.scrollY,
    scale: window.visualViewport.scale,
    offsetTop: window.visualViewport.offsetTop,
    loads: performance.getEntriesByType('navigation').length,
    href: location.href,
  }));

test('a two-finger pinch and a vertical swipe neither zoom nor scroll the page', { timeout: 90000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  try {
    const { game, page } = session;
    await game.waitFor((s) => s.view === kMenu, { what: 'the menu' });
    const before = await viewportState(page);
    const { width, height } = kPhone.viewport;
    const cx = width / 2;
    const cy = height / 2;
    const touch = game.touch;

    // Two fingers spreading apart, then closing.
    await touch.send('touchStart', [{ x: cx - 20, y: cy, id: 0 }]);
    await touch.send('touchStart', [{ x: cx - 20, y: cy, id: 0 }, { x: cx + 20, y: cy, id: 1 }]);
    for (let k = 1; k <= 10; k++) {
      await touch.send('touchMove', [{ x: cx - 20 - 15 * k, y: cy - 5 * k, id: 0 }, { x: cx + 20 + 15 * k, y: cy + 5 * k, id: 1 }]);
      await game.frames(1);
    }
    await touch.send('touchEnd', [{ x: cx + 170, y: cy + 50, id: 1 }]);
    await touch.up();
    await sleep(300);
    assert.deepEqual(await viewportState(page), before, 'after a two-finger spread');

    // A swipe down from the top (pull to refresh) and one up.
    for (const [from, to] of [[0.1, 0.9], [0.9, 0.1]]) {
      await touch.down(cx, from * height);
      for (let k = 1; k <= 12; k++) {
        await touch.move(cx, (from + ((to - from) * k) / 12) * height);
        await game.frames(1);
      }
      await touch.up();
      await sleep(300);
      assert.deepEqual(await viewportState(page), before, `after a vertical swipe from ${from} to ${to} of the height`);
    }

    const state = await game.dump();
    assert.equal(state.view, kMenu);
  } finally {
    await session.close();
  }
});
