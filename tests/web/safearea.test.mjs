// A phone held sideways with a notch: the safe area leaves 48 CSS pixels
// on the left and on the right. Everything the player reads or taps in the
// menu, in a puzzle and in its result lies inside the safe area; the page
// around it may be black.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startChromium } from './lib/chromium.mjs';
import { GamePage, kCategories } from './lib/game.mjs';
import { Planner } from './lib/planner.mjs';
import { kPhone } from './lib/profiles.mjs';
import { inMenu, seedShortWords } from './lib/rounds.mjs';
import { clientBox, inside, safeArea, sameBox, stageLayout } from './lib/screens.mjs';
import { siteFolder, startServer } from './lib/server.mjs';
import { newTab } from './lib/session.mjs';
import { Touchscreen } from './lib/touch.mjs';

const kInsets = { top: 0, left: 48, bottom: 0, right: 48 };

// Every named control and the banner, and the tiles of a puzzle, each
// inside the safe area; `what` names the screen for the messages. What
// lies beyond the stage's edge (the menu's row of boxes scrolls) is not
// drawn: a box counts with its part on the stage.
async function assertAllInside(game, state, area, what) {
  const stage = await game.stage();
  const onStage = (b) => {
    const x = Math.max(b.x, 0), y = Math.max(b.y, 0);
    return { x, y, w: Math.min(b.x + b.w, stage.width) - x, h: Math.min(b.y + b.h, stage.height) - y };
  };
  const boxes = state.controls.map((c) => ({ name: c.name, box: c }));
  if (state.ads.image) boxes.push({ name: 'the banner', box: state.ads.image });
  for (const tile of state.tiles || []) boxes.push({ name: `tile ${tile.letter}`, box: { x: tile.x - 1, y: tile.y - 1, w: 2, h: 2 } });
  assert.ok(boxes.length > 1, `${what}: something to see`);
  for (const { name, box } of boxes) {
    const shown = onStage(box);
    assert.ok(shown.w > 0 && shown.h > 0, `${what}: ${name} at ${JSON.stringify(box)} is off the stage`);
    const client = await clientBox(game.page, shown);
    assert.ok(inside(client, area), `${what}: ${name} at ${JSON.stringify(client)} leaves the safe area ${JSON.stringify(area)}`);
  }
}

test('with a notch at each side: the menu, a puzzle and its result lie inside the safe area', { timeout: 180000 }, async (t) => {
  const server = await startServer(siteFolder());
  const chromium = await startChromium();
  try {
    const page = await newTab(chromium.browser, kPhone);
    // The override holds over navigations only when it comes from the
    // page's newest DevTools session: the touchscreen's is made first.
    const game = new GamePage(page, await Touchscreen.of(page));
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: kInsets });
    await game.load(server.url);
    const area = await safeArea(page);
    const { width, height } = kPhone.viewport;
    assert.deepEqual(area, { x: 48, y: 0, w: width - 96, h: height }, 'the browser applies the insets');
    // The stage fills the safe area from the first frame, not the viewport.
    const layout = await stageLayout(page);
    assert.ok(sameBox(layout.stage, area), `the stage ${JSON.stringify(layout.stage)} fills the safe area`);

    await seedShortWords(game, 3);
    await assertAllInside(game, await inMenu(game), area, 'the menu');

    await game.tapControl(kCategories[0].box);
    const puzzle = await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0 && s.tiles.every((tile) => !tile.awake), {
      what: 'the puzzle at rest',
    });
    await assertAllInside(game, puzzle, area, 'the puzzle');

    await new Planner(game, { log: t.diagnostic.bind(t) }).solve();
    const result = await game.waitFor((s) => s.buttons, { what: 'the result buttons' });
    await assertAllInside(game, result, area, 'the result');
    assert.ok(result.controls.some((c) => c.name === '_tryagain'), 'the result offers the next word');
  } finally {
    await chromium.close();
    await server.stop();
  }
});

// The notch can come later than the start (the device turned, the browser
// leaving full screen): the canvas shrinks to the new safe area without a
// resize of the window, and the stage, letterboxed, lies inside it with
// its pixels still square.
test('a notch that appears after the start: the stage is letterboxed inside the new safe area', { timeout: 90000 }, async () => {
  const server = await startServer(siteFolder());
  const chromium = await startChromium();
  try {
    const page = await newTab(chromium.browser, kPhone);
    const game = new GamePage(page, await Touchscreen.of(page));
    const cdp = await page.createCDPSession();
    await game.load(server.url);
    await inMenu(game);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: kInsets });
    const area = await safeArea(page);
    assert.equal(area.x, 48, 'the browser applies the insets');
    await game.frames(5);
    const { stage } = await stageLayout(page);
    const size = await game.stage();
    assert.ok(inside(stage, area), `the stage ${JSON.stringify(stage)} lies inside the safe area ${JSON.stringify(area)}`);
    const perX = stage.w / size.width, perY = stage.h / size.height;
    assert.ok(Math.abs(perX - perY) < 0.002 * perX, `the stage is drawn at ${perX} x ${perY} CSS pixels per stage pixel`);
    assert.ok(Math.abs(stage.w - area.w) <= 0.5, `letterboxed to the safe area's width: ${JSON.stringify(stage)}`);
    await game.tapControl(kCategories[0].box);
    await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { what: 'the puzzle' });
  } finally {
    await chromium.close();
    await server.stop();
  }
});
