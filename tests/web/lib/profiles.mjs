// The devices the game is tested on, as puppeteer viewports.
export const kPhone = {
  name: 'phone',
  viewport: { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true },
};
export const kTablet = {
  name: 'tablet',
  viewport: { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
};

// The same device held upright.
export function upright(profile) {
  const { width, height } = profile.viewport;
  return { ...profile.viewport, width: Math.min(width, height), height: Math.max(width, height), isLandscape: false };
}

// The phone as WebKitGTK can show it: its device pixel ratio is a whole
// number (GDK_SCALE), so the phone's screen at two device pixels each.
export const kWebKitPhone = { name: 'phone in WebKit', screen: { width: 915, height: 412 }, scale: 2 };
