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

test('WebKit: the menu at device size, a tap, back, hidden, upright, a word by drags, progress over a reload', { timeout: 300000 }, async (t) => {
  const log = t.diagnostic.bind(t);
  const server = await startServer(siteFolder());
  let webkit;
  try {
    const opened = await openWebKitGame(server.url, kWebKitPhone);
    webkit = opened.webkit;
    const { session } = webkit;
    log(`${session.capabilities.browserName} ${session.capabilities.browserVersion}`);
    log(`input: WebDriver pointer actions of type ${opened.pointer.kind}: ${opened.why}`);
    const { width, height } = kWebKitPhone.screen;
    const [outerWidth, outerHeight] = await opened.page.evaluate(() => [window.outerWidth, window.outerHeight]);
    const bar = outerHeight - height;
    const engine = {
      screenshot: () => opened.page.screenshot(),
      // A minimised window is a hidden page; a size given to it shows it again.
      hide: () => session.send('POST', '/window/minimize', {}),
      show: () => session.setWindowRect({ width: outerWidth, height: outerHeight }),
      upright: () => session.setWindowRect({ width: height, height: width + bar }),
      landscape: () => session.setWindowRect({ width: outerWidth, height: outerHeight }),
    };
    const { report } = await playEngineRound(opened.game, engine, { log });
    assert.equal(report.dpr, kWebKitPhone.scale);
    assert.equal(report.renderer, 'webgl');
  } finally {
    if (webkit) await webkit.close();
    await server.stop();
  }
});
