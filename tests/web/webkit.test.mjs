// The round in WebKit, the engine of every browser on an iPhone or iPad:
// WebKitGTK's MiniBrowser on a virtual display (WebGL), driven through
// W3C WebDriver by WebKitWebDriver, its window's viewport the whole
// screen of a phone held sideways at two device pixels per CSS pixel.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { playEngineRound } from './lib/engines.mjs';
import { GamePage } from './lib/game.mjs';
import { siteFolder, startServer } from './lib/server.mjs';
import { ActionPointer, startWebKit, WebKitPage } from './lib/webdriver.mjs';

// WebKitGTK takes whole device pixel ratios only (GDK_SCALE).
const kScreen = { width: 915, height: 412 };
const kScale = 2;

// The window's outer size that gives a viewport of the screen's size:
// MiniBrowser's own bar above the page takes some of it.
async function fitViewport(session, page) {
  await session.setWindowRect({ width: kScreen.width, height: kScreen.height });
  const [innerWidth, innerHeight, outerWidth, outerHeight] = await page.evaluate(() => [window.innerWidth, window.innerHeight, window.outerWidth, window.outerHeight]);
  await session.setWindowRect({ width: kScreen.width + outerWidth - innerWidth, height: kScreen.height + outerHeight - innerHeight });
}

test('WebKit: the menu at device size, a tap, back, a word by drags, progress over a reload', { timeout: 300000 }, async (t) => {
  const log = t.diagnostic.bind(t);
  const server = await startServer(siteFolder());
  const webkit = await startWebKit({ screen: kScreen, scale: kScale });
  try {
    const { session } = webkit;
    log(`${session.capabilities.browserName} ${session.capabilities.browserVersion}`);
    const page = new WebKitPage(session);
    const { pointer, why } = await ActionPointer.choose(session);
    log(`input: WebDriver pointer actions of type ${pointer.kind}: ${why}`);
    await fitViewport(session, page);
    const game = new GamePage(page, pointer);
    await game.load(server.url);
    const { report } = await playEngineRound(game, { screenshot: () => page.screenshot(), log });
    assert.equal(report.dpr, kScale);
    assert.equal(report.renderer, 'webgl');
  } finally {
    await webkit.close();
    await server.stop();
  }
});
