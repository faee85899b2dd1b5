// The round in Firefox, the engine of Android's Firefox: once headless,
// where Firefox gives no WebGL here and the game draws with its software
// renderer, and once headed on a virtual display, with WebGL. Each is the
// phone held sideways, its screen as large as the viewport, touched through
// WebDriver BiDi's touch actions.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ActionTouch, startFirefox } from './lib/firefox.mjs';
import { playEngineRound } from './lib/engines.mjs';
import { GamePage } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { siteFolder, startServer } from './lib/server.mjs';

const kRuns = [
  { name: 'headless', headless: true, renderer: 'software' },
  { name: 'headed on a virtual display', headless: false, renderer: 'webgl' },
];

for (const run of kRuns) {
  test(`Firefox ${run.name}: the menu at device size, a tap, back, hidden, upright, a word by drags, progress over a reload`, { timeout: 300000 }, async (t) => {
    const log = t.diagnostic.bind(t);
    const { width, height, deviceScaleFactor } = kPhone.viewport;
    const server = await startServer(siteFolder());
    const firefox = await startFirefox({ headless: run.headless, screen: { width, height } });
    try {
      log(`${await firefox.browser.version()}`);
      const page = await firefox.browser.newPage();
      await page.setViewport({ width, height, deviceScaleFactor });
      const game = new GamePage(page, new ActionTouch(page));
      log(`input: WebDriver BiDi pointer actions of type ${game.touch.kind}`);
      await game.load(server.url);
      let other = null;
      const engine = {
        screenshot: () => page.screenshot(),
        // Another tab brought to the front hides the game's.
        async hide() {
          other = await firefox.browser.newPage();
          await other.bringToFront();
        },
        async show() {
          await page.bringToFront();
          await other.close();
        },
        upright: () => page.setViewport({ width: height, height: width, deviceScaleFactor }),
        landscape: () => page.setViewport({ width, height, deviceScaleFactor }),
      };
      const { report } = await playEngineRound(game, engine, { log });
      assert.equal(report.renderer, run.renderer, `Firefox ${run.name} draws with ${run.renderer}`);
    } finally {
      await firefox.close();
      await server.stop();
    }
  });
}
