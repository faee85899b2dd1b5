// A browser that gives the canvas no WebGL context: the game draws with
// its software renderer at the canvas's device size, and a tap lands where
// the control is drawn. A browser that gives it no context at all: the
// page says in one line that the game cannot start, instead of a blank or
// shrunken picture.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startChromium } from './lib/chromium.mjs';
import { assertMenuAtDeviceSize } from './lib/engines.mjs';
import { GamePage, kCategories, kMenu } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { siteFolder, startServer } from './lib/server.mjs';
import { newTab } from './lib/session.mjs';
import { Touchscreen } from './lib/touch.mjs';

// The canvas refuses the context kinds that match, as a browser without
// them (or with them switched off) does.
function refuseContexts(page, pattern) {
  return page.evaluateOnNewDocument((source) => {
    const refused = new RegExp(source);
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return refused.test(kind) ? null : getContext.call(this, kind, ...rest);
    };
  }, pattern);
}

async function withTab(run) {
  const server = await startServer(siteFolder());
  const chromium = await startChromium();
  try {
    await run(await newTab(chromium.browser, kPhone), server);
  } finally {
    await chromium.close();
    await server.stop();
  }
}

test('no WebGL: the software renderer draws the menu at device size, and a tap opens a category', { timeout: 120000 }, async (t) => {
  await withTab(async (page, server) => {
    await refuseContexts(page, 'webgl');
    const game = new GamePage(page, await Touchscreen.of(page));
    await game.load(server.url);
    const report = await assertMenuAtDeviceSize(game, () => page.screenshot(), t.diagnostic.bind(t));
    assert.equal(report.renderer, 'software');
    await game.waitFor((s) => s.view === kMenu && !s.transition, { what: 'the menu' });
    await game.tapControl(kCategories[0].box);
    await game.waitFor((s) => s.view === kCategories[0].view && s.tiles && s.tiles.length > 0, { what: 'the puzzle after the tap' });
  });
});

test('no canvas context at all: one German line says the game cannot start', { timeout: 60000 }, async () => {
  await withTab(async (page, server) => {
    await refuseContexts(page, '.');
    const errors = [];
    page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => !document.getElementById('failed').hidden, { timeout: 30000, polling: 50 });
    const notice = await page.evaluate(() => {
      const element = document.getElementById('failed');
      const box = element.getBoundingClientRect();
      const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
      return { text: element.innerText.trim(), covers: box.width >= innerWidth && box.height >= innerHeight, onTop: element.contains(top) };
    });
    assert.equal(notice.text, 'Plonkaro kann in diesem Browser nicht starten.');
    assert.ok(notice.covers && notice.onTop, `the notice covers the page: ${JSON.stringify(notice)}`);
    assert.equal(await page.evaluate(() => window.plonkaro.ready.then(() => 'started', () => 'failed')), 'failed');
    assert.ok(errors.some((e) => e.startsWith('plonkaro:')), `the console says why: ${errors.join(' | ')}`);
  });
});
