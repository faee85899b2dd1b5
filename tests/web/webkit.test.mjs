// The round in WebKit, the engine of every browser on an iPhone or iPad:
// WebKitGTK's MiniBrowser on a virtual display (WebGL), driven through
// W3C WebDriver by WebKitWebDriver, its window's viewport the whole
// screen of a phone held sideways at two device pixels per CSS pixel.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { playEngineRound } from './lib/engines.mjs';
import { kWebKitPhone } from './lib/profiles.mjs';
import { siteFolder, startServer } from './lib/server.mjs';
import { openWebKitGame } from './lib/webdriver.mjs';

test('WebKit: the menu at device size, a tap, back, a word by drags, progress over a reload', { timeout: 300000 }, async (t) => {
  const log = t.diagnostic.bind(t);
  const server = await startServer(siteFolder());
  let webkit;
  try {
    const opened = await openWebKitGame(server.url, kWebKitPhone);
    webkit = opened.webkit;
    const { session } = webkit;
    log(`${session.capabilities.browserName} ${session.capabilities.browserVersion}`);
    log(`input: WebDriver pointer actions of type ${opened.pointer.kind}: ${opened.why}`);
    const { report } = await playEngineRound(opened.game, { screenshot: () => opened.page.screenshot(), log });
    assert.equal(report.dpr, kWebKitPhone.scale);
    assert.equal(report.renderer, 'webgl');
  } finally {
    if (webkit) await webkit.close();
    await server.stop();
  }
});
