// A new build put online is what the next start runs: the page, served
// by the worker from the old build's cache, asks for the new one, waits
// until it is cached and loads again from it once, before the game starts
// (no game of the old build is started, and no loop of reloads).
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { startChromium } from './lib/chromium.mjs';
import { GamePage } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { siteFolder, startServer } from './lib/server.mjs';
import { newTab } from './lib/session.mjs';
import { Touchscreen } from './lib/touch.mjs';

// Puts a "new build" online in the served folder: its page carries a mark,
// and its worker has another cache name, as a real new build's has.
async function deploySecondBuild(folder) {
  const page = path.join(folder, 'index.html');
  await writeFile(page, (await readFile(page, 'utf8')).replace('<html lang="de">', '<html lang="de" data-build="second">'));
  const worker = path.join(folder, 'sw.js');
  const text = await readFile(worker, 'utf8');
  const renamed = text.replace(/const CACHE = 'plonkaro-([0-9a-f]+)';/, "const CACHE = 'plonkaro-$1-second';");
  assert.notEqual(renamed, text, 'the worker names its cache after the build');
  await writeFile(worker, renamed);
}

test('the first start after a new build was put online runs the new build, after one reload before the game', { timeout: 120000 }, async (t) => {
  const folder = await mkdtemp(path.join(tmpdir(), 'plonkaro-site-'));
  await cp(siteFolder(), folder, { recursive: true });
  const server = await startServer(folder);
  const chromium = await startChromium();
  try {
    const page = await newTab(chromium.browser, kPhone);
    // Every document of the tab notes, as it goes, whether it started the game.
    await page.evaluateOnNewDocument(() => {
      if (location.protocol !== 'http:') return;
      const documents = JSON.parse(sessionStorage.getItem('documents') || '[]');
      const index = documents.length;
      documents.push({ build: null, game: false });
      sessionStorage.setItem('documents', JSON.stringify(documents));
      addEventListener('pagehide', () => {
        const all = JSON.parse(sessionStorage.getItem('documents'));
        all[index] = { build: document.documentElement.dataset.build || 'first', game: Boolean(window.plonkaro) };
        sessionStorage.setItem('documents', JSON.stringify(all));
      });
    });
    const game = new GamePage(page, await Touchscreen.of(page));
    await game.load(server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000, polling: 100 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const documents = () => page.evaluate(() => JSON.parse(sessionStorage.getItem('documents') || '[]'));
    // A start served from the cache, with nothing new online, loads once.
    let before = (await documents()).length;
    await game.reload();
    assert.equal(await page.evaluate(() => document.documentElement.dataset.build || 'first'), 'first');
    assert.equal((await documents()).length - before, 1, 'no reload at a start with nothing new');

    await deploySecondBuild(folder);
    before = (await documents()).length;
    await page.goto('about:blank');
    await game.load(server.url);
    const build = await page.evaluate(() => document.documentElement.dataset.build || 'first');
    const start = (await documents()).slice(before);
    t.diagnostic(`documents of the start: ${JSON.stringify(start)}`);
    assert.equal(build, 'second', 'the start after the new build was put online runs it');
    assert.ok(start.length <= 2, `at most one reload before the game: ${JSON.stringify(start)}`);
    assert.ok(start.slice(0, -1).every((d) => !d.game), `no game of the old build was started: ${JSON.stringify(start)}`);

    // And the start after it stays on the new build without loading again.
    before = (await documents()).length;
    await game.reload();
    assert.equal(await page.evaluate(() => document.documentElement.dataset.build), 'second');
    assert.equal((await documents()).length - before, 1, 'no reload at a start with nothing new');
  } finally {
    await chromium.close();
    await server.stop();
    await rm(folder, { recursive: true, force: true });
  }
});
