// The stage is the viewport the game is played in: an ordinary tab on a
// phone, smaller than the screen, is filled from the first frame; a phone
// started upright waits under the hint and starts at the viewport it is
// turned to; a laptop's window taller than wide shows no hint (nobody can
// turn it) and letterboxes the game, which plays with the mouse.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { sleep, startChromium } from './lib/chromium.mjs';
import { GamePage, kCategories, kMenu } from './lib/game.mjs';
import { canvasOnTop, clientCentre, emulate, kLaptopTall, kPhoneTab, kPhoneTabUpright, sameBox, stageLayout } from './lib/screens.mjs';
import { siteFolder, startServer } from './lib/server.mjs';

let server;
before(async () => (server = await startServer(siteFolder())));
after(() => server.stop());

// A fresh browser with one tab emulating the device; closed after `body`.
async function withTab(device, body) {
  const chromium = await startChromium();
  try {
    const page = await chromium.browser.newPage();
    await emulate(page, device);
    await body(page);
  } finally {
    await chromium.close();
  }
}

// The stage covers the canvas, and the canvas the whole viewport; the
// stage is the viewport's size in device pixels.
async function assertFillsTheViewport(page, layout, device, where) {
  const shown = JSON.stringify(layout);
  assert.ok(sameBox(layout.canvas, layout.viewport), `${where}: the canvas is not the viewport: ${shown}`);
  assert.ok(sameBox(layout.stage, layout.canvas), `${where}: bars around the stage: ${shown}`);
  const size = await page.evaluate(() => ({ ...window.plonkaro.stage }));
  assert.ok(Math.abs(size.width - device.width * device.deviceScaleFactor) <= 1 && Math.abs(size.height - device.height * device.deviceScaleFactor) <= 1,
    `${where}: the stage ${size.width}x${size.height} is not the viewport ${device.width}x${device.height} at ${device.deviceScaleFactor}`);
}

test('a phone tab smaller than the screen: the stage is the viewport, no bars from the first frame', { timeout: 90000 }, async () => {
  await withTab(kPhoneTab, async (page) => {
    await page.goto(server.url, { waitUntil: 'load' });
    const layout = await stageLayout(page);
    const screen = await page.evaluate(() => ({ screen: [screen.width, screen.height], viewport: [innerWidth, innerHeight] }));
    assert.deepEqual(screen, { screen: [915, 412], viewport: [915, 332] }, 'the screen is larger than the viewport');
    await assertFillsTheViewport(page, layout, kPhoneTab, 'first frame');

    // Taps land where the boxes are drawn.
    const game = await GamePage.open(page, server.url);
    await game.waitFor((s) => s.view === kMenu && !s.transition, { what: 'the menu' });
    await game.tapControl(kCategories[0].box);
    await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { what: 'the puzzle' });
  });
});

test('a phone started upright: the game waits under the hint, and starts at the viewport it is turned to', { timeout: 90000 }, async () => {
  await withTab(kPhoneTabUpright, async (page) => {
    await page.goto(server.url, { waitUntil: 'load' });
    // The program has arrived, and then longer than it takes to start on
    // a landscape page.
    await page.waitForFunction(() => performance.getEntriesByType('resource').some((e) => e.name.endsWith('/plonkaro.wasm') && e.responseEnd > 0), {
      timeout: 30000,
    });
    await sleep(3000);
    assert.equal(await page.evaluate(() => window.plonkaro.stage), null, 'the game started while held upright');
    assert.equal(await canvasOnTop(page), false, 'the hint covers the page');

    await emulate(page, kPhoneTab);
    const layout = await stageLayout(page);
    await assertFillsTheViewport(page, layout, kPhoneTab, 'turned');
    assert.equal(await canvasOnTop(page), true, 'the game is on top once turned');
  });
});

test('a laptop window taller than wide: no hint; the game letterboxes and plays with the mouse', { timeout: 90000 }, async () => {
  await withTab(kLaptopTall, async (page) => {
    const game = await GamePage.open(page, server.url);
    assert.equal(await canvasOnTop(page), true, 'something covers the game');
    const { stage, viewport } = await stageLayout(page);
    const size = await game.stage();
    assert.deepEqual(size, { width: kLaptopTall.height, height: kLaptopTall.width }, 'the stage is the window held in landscape');
    // Letterboxed: the whole width, centred between bars above and below.
    const below = viewport.h - stage.y - stage.h;
    assert.ok(Math.abs(stage.x) <= 0.5 && Math.abs(stage.w - viewport.w) <= 0.5, `the stage ${JSON.stringify(stage)} spans the window`);
    assert.ok(stage.y > 50 && Math.abs(stage.y - below) <= 1, `centred with bars: ${JSON.stringify(stage)}`);

    const state = await game.waitFor((s) => s.view === kMenu && !s.transition, { what: 'the menu' });
    const box = game.control(state, kCategories[0].box);
    const centre = await clientCentre(page, box);
    await page.mouse.click(centre.x, centre.y);
    const puzzle = await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0 && s.tiles.every((t) => !t.awake), {
      what: 'the puzzle at rest',
    });
    // A tile lifted with the mouse.
    const tile = puzzle.tiles[0];
    const at = await page.evaluate((x, y) => window.plonkaro.stageToClient(x, y), tile.x, tile.y);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await page.mouse.move(at.x + 20, at.y - 60, { steps: 5 });
    await game.frames(3);
    const held = await game.dump();
    await page.mouse.up();
    assert.equal(held.finger, 'down');
    assert.equal(held.held, 0, `the tile under the mouse is held: ${JSON.stringify(held.tiles[0])}`);
  });
});
