// Debian's Firefox ESR, started by the tests themselves and driven by
// puppeteer through WebDriver BiDi: headless (which has no WebGL here, so
// the game draws with its software fallback) or headed on a virtual
// display held by xvfb-run (WebGL).
import puppeteer from 'puppeteer-core';
import { startVirtualDisplay } from './xvfb.mjs';

export const kFirefox = process.env.PLONKARO_FIREFOX || '/usr/bin/firefox-esr';

// Touch events are off by default in a desktop Firefox without a touch
// screen; on, WebDriver's touch actions reach the page as touch events,
// as a phone's Firefox sends them.
const kPreferences = {
  'dom.w3c_touch_events.enabled': 1,
  // A phone's only pointer is a finger: `(pointer: coarse)` holds, as the
  // page's hint to turn the device asks (1 is a coarse pointer without hover).
  'ui.primaryPointerCapabilities': 1,
  'ui.allPointerCapabilities': 1,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  // This machine has no sound device: a made-up one lets Web Audio run.
  'media.cubeb.force_mock_context': true,
};

// `screen` is the device's screen in CSS pixels: the game takes its stage
// from it, so a screen as large as the viewport gives a stage that fills it.
export async function startFirefox({ headless, screen }) {
  const display = headless ? null : await startVirtualDisplay({ width: screen.width, height: screen.height });
  const env = headless
    ? { ...process.env, MOZ_HEADLESS_WIDTH: String(screen.width), MOZ_HEADLESS_HEIGHT: String(screen.height) }
    : display.env;
  try {
    const browser = await puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: kFirefox,
      headless,
      env,
      defaultViewport: null,
      extraPrefsFirefox: kPreferences,
      protocolTimeout: 60000,
    });
    return {
      browser,
      async close() {
        await browser.close().catch(() => {});
        if (display) await display.stop();
      },
    };
  } catch (error) {
    if (display) await display.stop();
    throw error;
  }
}

// One finger through WebDriver's touch actions (puppeteer's touchscreen),
// with the same calls as the DevTools touchscreen of the Chromium tests.
export class ActionTouch {
  constructor(page) {
    this.page_ = page;
    this.finger_ = null;
    this.kind = 'touch';
  }

  async down(x, y) {
    this.finger_ = await this.page_.touchscreen.touchStart(x, y);
  }
  async move(x, y) {
    await this.finger_.move(x, y);
  }
  async up() {
    const finger = this.finger_;
    this.finger_ = null;
    await finger.end();
  }
}
