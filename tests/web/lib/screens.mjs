// Screens that are not the whole viewport: a phone's tab, whose viewport is
// smaller than the screen (the browser's bars), a laptop's window, a
// notch's safe area; and where the game's stage and controls lie on them.
// A phone's ordinary tab, held sideways: 915 x 412 CSS pixels of screen, of
// which the address bar and the tab strip take 80.
export const kPhoneTab = { width: 915, height: 332, screenWidth: 915, screenHeight: 412, deviceScaleFactor: 2.6, touch: true };
// The same phone held upright, its tab 412 x 800 of a 412 x 915 screen.
export const kPhoneTabUpright = { width: 412, height: 800, screenWidth: 412, screenHeight: 915, deviceScaleFactor: 2.6, touch: true };
// A laptop's browser window taller than wide, mouse and no touch.
export const kLaptopTall = { width: 600, height: 860, screenWidth: 1440, screenHeight: 900, deviceScaleFactor: 1, touch: false };

// Emulates the device on the page through the DevTools protocol, which
// (unlike puppeteer's viewports) gives the screen a size of its own.
export async function emulate(page, device) {
  const cdp = await page.createCDPSession();
  const landscape = device.width > device.height;
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width: device.width,
    height: device.height,
    deviceScaleFactor: device.deviceScaleFactor,
    mobile: device.touch,
    screenWidth: device.screenWidth,
    screenHeight: device.screenHeight,
    screenOrientation: landscape ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
  await cdp.send('Emulation.setTouchEmulationEnabled', device.touch ? { enabled: true, maxTouchPoints: 1 } : { enabled: false });
  return cdp;
}

// Where the stage, the canvas and the viewport lie on the page, in CSS
// pixels. Called before the game is ready, it answers as the first frame
// had them: settled with window.plonkaro.ready, before any later frame
// could change them; later, as they are now.
export function stageLayout(page) {
  return page.evaluate(() =>
    window.plonkaro.ready.then(() => {
      const { width, height } = window.plonkaro.stage;
      const a = window.plonkaro.stageToClient(0, 0);
      const b = window.plonkaro.stageToClient(width, height);
      const c = document.getElementById('canvas').getBoundingClientRect();
      return {
        stage: { x: a.x, y: a.y, w: b.x - a.x, h: b.y - a.y },
        canvas: { x: c.left, y: c.top, w: c.width, h: c.height },
        viewport: { x: 0, y: 0, w: innerWidth, h: innerHeight },
      };
    }),
  );
}

// Whether two boxes are the same but for a rounding of device pixels.
export const sameBox = (a, b, slack = 0.5) =>
  Math.abs(a.x - b.x) <= slack && Math.abs(a.y - b.y) <= slack && Math.abs(a.w - b.w) <= slack && Math.abs(a.h - b.h) <= slack;

// A box in stage pixels as a box in the page's CSS pixels.
export async function clientBox(page, box) {
  const [a, b] = await page.evaluate(
    (x, y, w, h) => [window.plonkaro.stageToClient(x, y), window.plonkaro.stageToClient(x + w, y + h)],
    box.x, box.y, box.w, box.h,
  );
  return { x: a.x, y: a.y, w: b.x - a.x, h: b.y - a.y };
}

// The centre of a box in stage pixels (a control of the dump), in the
// page's CSS pixels: where a finger aims at it.
export function clientCentre(page, box) {
  return page.evaluate((x, y) => window.plonkaro.stageToClient(x, y), box.x + box.w / 2, box.y + box.h / 2);
}

// The page's safe area in CSS pixels, as env(safe-area-inset-*) gives it.
export function safeArea(page) {
  return page.evaluate(() => {
    const probe = document.createElement('div');
    probe.style.cssText =
      'position:fixed;left:env(safe-area-inset-left,0px);right:env(safe-area-inset-right,0px);' +
      'top:env(safe-area-inset-top,0px);bottom:env(safe-area-inset-bottom,0px);visibility:hidden;pointer-events:none';
    document.body.appendChild(probe);
    const r = probe.getBoundingClientRect();
    probe.remove();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
}

export const inside = (inner, outer, slack = 0.5) =>
  inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;

// Whether the top element at the page's centre is the game's canvas.
export const canvasOnTop = (page) =>
  page.evaluate(() => document.elementFromPoint(innerWidth / 2, innerHeight / 2) instanceof HTMLCanvasElement);
