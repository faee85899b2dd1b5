// What the platform sizes for a finger is sized in CSS pixels, whatever
// the device's pixels: the banner's strip is 50 CSS pixels high across the
// whole stage, and the rating dialog's buttons at least 9 mm high (a CSS
// pixel of a phone's browser is about a 160th of an inch).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startChromium } from './lib/chromium.mjs';
import { storeDocument } from './lib/document.mjs';
import { GamePage, kMenu } from './lib/game.mjs';
import { kPhone, kTablet } from './lib/profiles.mjs';
import { clientBox } from './lib/screens.mjs';
import { siteFolder, startServer } from './lib/server.mjs';
import { newTab } from './lib/session.mjs';

const kCssPixelsPerMillimetre = 160 / 25.4;
// The seventh launch asks for a rating.
const kSixLaunches = storeDocument(1, { rating: { launches: 6, launchesSinceLater: 6 } });

for (const profile of [kPhone, kTablet]) {
  test(`${profile.name}: the banner strip is 50 CSS pixels high, the rating buttons at least 9 mm`, { timeout: 90000 }, async () => {
    const server = await startServer(siteFolder());
    const chromium = await startChromium();
    try {
      const page = await newTab(chromium.browser, profile);
      // A store of six launches, in place before the game reads it.
      await page.evaluateOnNewDocument((key, text) => {
        if (localStorage.getItem(key) === null) localStorage.setItem(key, text);
      }, 'plonkaro.store', kSixLaunches);
      const game = await GamePage.open(page, server.url);
      const state = await game.waitFor((s) => s.view === kMenu && s.rating.dialog, { what: 'the menu with the rating dialog' });
      assert.equal(state.rating.launches, 7);

      const stage = await game.stage();
      const strip = await clientBox(page, state.ads.strip);
      const stageBox = await clientBox(page, { x: 0, y: 0, w: stage.width, h: stage.height });
      assert.ok(Math.abs(strip.h - 50) <= 0.5, `the strip is ${strip.h} CSS pixels high`);
      assert.ok(Math.abs(strip.w - stageBox.w) <= 0.5 && Math.abs(strip.y + strip.h - (stageBox.y + stageBox.h)) <= 0.5,
        `the strip ${JSON.stringify(strip)} lies across the bottom of the stage ${JSON.stringify(stageBox)}`);
      const banner = await clientBox(page, state.ads.image);
      assert.ok(Math.abs(banner.h - strip.h) <= 0.5, `the banner's picture fills the strip's height: ${JSON.stringify(banner)}`);

      for (const name of ['ratingYes', 'ratingNo', 'ratingLater']) {
        const button = await clientBox(page, game.control(state, name));
        const mm = button.h / kCssPixelsPerMillimetre;
        assert.ok(mm >= 9 - 0.01, `${name} is ${mm.toFixed(1)} mm (${button.h.toFixed(1)} CSS pixels) high`);
        assert.ok(button.y + button.h <= strip.y + 0.5, `${name} lies above the banner strip`);
      }
      // The buttons do what they say: "later" closes the dialog.
      await game.tapControl('ratingLater');
      await game.waitFor((s) => !s.rating.dialog, { what: 'the dialog closed' });
    } finally {
      await chromium.close();
      await server.stop();
    }
  });
}
