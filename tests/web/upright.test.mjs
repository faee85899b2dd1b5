// Held upright, the page shows its hint to turn the device over the game,
// and a tap anywhere reaches nothing of the game; turned back, the game is
// there and plays.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { sleep } from './lib/chromium.mjs';
import { kCategories, kMenu } from './lib/game.mjs';
import { kPhone, upright } from './lib/profiles.mjs';
import { clientCentre } from './lib/screens.mjs';
import { openSession } from './lib/session.mjs';

// What lies on top at the centre of the page: whether it is the game's
// canvas, and the text of the layer it belongs to (the element or
// ancestor that covers the page).
const topmost = (page) =>
  page.evaluate(() => {
    const element = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    let layer = element;
    for (; layer && layer !== document.body; layer = layer.parentElement) {
      const r = layer.getBoundingClientRect();
      if (r.width >= 0.9 * innerWidth && r.height >= 0.9 * innerHeight) break;
    }
    const text = layer && layer !== document.body ? layer.innerText || layer.textContent || '' : '';
    return { canvas: element instanceof HTMLCanvasElement, text };
  });

test('upright: the hint covers the game and taps do not reach it; turned: the game plays', { timeout: 90000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  try {
    const { game, page } = session;
    const box = game.control(await game.waitFor((s) => s.view === kMenu, { what: 'the menu' }), kCategories[0].box);
    await page.setViewport(upright(kPhone));
    await page.waitForFunction(() => matchMedia('(orientation: portrait)').matches, { timeout: 5000 });
    await game.frames(3);
    const hint = await topmost(page);
    assert.equal(hint.canvas, false, 'something lies over the game');
    assert.ok(hint.text.trim().length > 0, 'the hint says something');

    const before = await game.dump();
    // The box's centre wherever the game has it now, and a grid over the page.
    const targets = [await clientCentre(page, box)];
    const { width, height } = upright(kPhone);
    for (const fx of [0.2, 0.5, 0.8]) for (const fy of [0.2, 0.5, 0.8]) targets.push({ x: fx * width, y: fy * height });
    for (const p of targets) await game.tap(p.x, p.y);
    await sleep(1500); // longer than the menu's loading second
    const after = await game.dump();
    assert.equal(after.view, kMenu, 'still the menu');
    assert.ok(!after.loading, 'no category was started');
    assert.deepEqual(after.stack, before.stack);
    assert.equal(after.store.toucher, before.store.toucher);

    await page.setViewport(kPhone.viewport);
    await page.waitForFunction(() => matchMedia('(orientation: landscape)').matches, { timeout: 5000 });
    await game.frames(3);
    assert.equal((await topmost(page)).canvas, true, 'the game is on top again');
    await game.tapControl(kCategories[0].box);
    await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { what: 'the puzzle after turning' });
  } finally {
    await session.close();
  }
});
