// Installable and offline: the browser finds nothing against installing
// the app and reads its manifest; once loaded, the page loads and plays
// from its service worker with the server stopped.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { kCategories, kMenu } from './lib/game.mjs';
import { Planner } from './lib/planner.mjs';
import { kPhone } from './lib/profiles.mjs';
import { seedShortWords } from './lib/rounds.mjs';
import { openSession } from './lib/session.mjs';

test('installable, and it loads and plays with the server stopped', { timeout: 150000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  try {
    const { game, page, server } = session;
    // Short words only, which the planner lays out quickly.
    await seedShortWords(game, 3);
    // The worker takes the page over once it has cached the files.
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, { timeout: 30000, polling: 100 })
      .catch(async () => {
        await game.reload();
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000, polling: 100 });
      });
    await page.evaluate(() => navigator.serviceWorker.ready);

    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], `the manifest's errors: ${JSON.stringify(manifest.errors)}`);
    const data = JSON.parse(manifest.data);
    t.diagnostic(`manifest: ${manifest.url}: ${JSON.stringify(data)}`);
    assert.ok(data.name && data.icons && data.icons.length > 0, 'a name and icons');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'no installability errors');
    await cdp.detach();

    await server.stop();
    await game.reload();
    await game.waitFor((s) => s.view === kMenu, { what: 'the menu offline' });
    await game.tapControl(kCategories[0].box);
    await game.waitFor((s) => s.view === 'Game' && s.tiles && s.tiles.length > 0, { what: 'a puzzle offline' });
    const solved = await new Planner(game, { log: t.diagnostic.bind(t) }).solve();
    assert.ok(solved.result.text.length > 0, 'a result offline');
  } finally {
    await session.close();
  }
});
