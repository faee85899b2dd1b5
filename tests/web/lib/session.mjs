// One browser, one server and one tab with a device profile: what most
// tests start from, and end with close().
import { startChromium } from './chromium.mjs';
import { GamePage } from './game.mjs';
import { siteFolder, startServer } from './server.mjs';

export async function openSession(profile, { server, path = '', log = () => {} } = {}) {
  const ownServer = !server;
  server = server || (await startServer(siteFolder()));
  const chromium = await startChromium();
  try {
    const page = await newTab(chromium.browser, profile);
    const game = await GamePage.open(page, server.url + path);
    log(`${profile.name}: ready, stage ${JSON.stringify(await game.stage())}`);
    return {
      server,
      chromium,
      page,
      game,
      async close() {
        await chromium.close();
        if (ownServer) await server.stop();
      },
    };
  } catch (error) {
    await chromium.close();
    if (ownServer) await server.stop();
    throw error;
  }
}

export async function newTab(browser, profile) {
  const page = await browser.newPage();
  await page.setViewport(profile.viewport);
  return page;
}
