// Progress outlives the page: a reload, the tab's renderer killed at
// moments after a result was shown, and the whole browser killed. After
// each, every solve whose result was shown is in the store, and the
// store's sums and lists are consistent.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { sleep, startChromium } from './lib/chromium.mjs';
import { GamePage } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { inMenu, playOne, seedShortWords } from './lib/rounds.mjs';
import { siteFolder, startServer } from './lib/server.mjs';
import { newTab, openSession } from './lib/session.mjs';
import { assertStoreInvariants } from './lib/store.mjs';

// Milliseconds from the moment the result is seen to the kill.
const kRendererKillDelays = [0, 30, 100, 300, 1000];
const kBrowserKillDelays = [100, 300, 1000];

function assertKept(store, expected, where) {
  assertStoreInvariants(store, where);
  assert.deepEqual(store.animals, expected, `${where}: the solved animals`);
}

test('a reload after a solve keeps it', { timeout: 120000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  try {
    const { game } = session;
    await seedShortWords(game, 3);
    const before = (await game.dump()).store;
    const solved = await playOne(game, { log: t.diagnostic.bind(t) });
    await game.reload();
    const state = await inMenu(game);
    assertKept(state.store, [...before.animals, solved.word], 'after the reload');
    assert.ok(state.store.allePunkte > before.allePunkte, 'the points of the solve are kept');
    assert.equal(state.labels.lblFortschrittLvl1, `${before.animals.length + 1} / 50`);
  } finally {
    await session.close();
  }
});

test('the tab\'s renderer killed at moments after a result keeps every solve', { timeout: 400000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  const { chromium, server } = session;
  let game = session.game;
  try {
    await seedShortWords(game, kRendererKillDelays.length + 1);
    let expected = (await game.dump()).store.animals;
    for (const delay of kRendererKillDelays) {
      const solved = await playOne(game, { log: t.diagnostic.bind(t) });
      expected = [...expected, solved.word];
      await sleep(delay);
      const crashed = new Promise((resolve) => game.page.once('error', resolve));
      const pids = await chromium.rendererPids();
      assert.ok(pids.length > 0, 'the browser has renderers to kill');
      for (const pid of pids) process.kill(pid, 'SIGKILL');
      t.diagnostic(`"${solved.word}" solved, renderers ${pids.join(' ')} killed ${delay} ms after the result`);
      const tabDied = await Promise.race([crashed.then(() => true), sleep(10000).then(() => false)]);
      assert.ok(tabDied, "the tab's renderer was among those killed");
      await Promise.race([game.page.close().catch(() => {}), sleep(5000)]);
      game = await GamePage.open(await newTab(chromium.browser, kPhone), server.url);
      const state = await inMenu(game);
      assertKept(state.store, expected, `after the kill ${delay} ms after the result`);
    }
  } finally {
    await session.close();
  }
});

test('the whole browser killed at least 100 ms after a result keeps every solve', { timeout: 300000 }, async (t) => {
  const server = await startServer(siteFolder());
  let chromium = await startChromium();
  const profile = chromium.profile;
  try {
    let game = await GamePage.open(await newTab(chromium.browser, kPhone), server.url);
    await seedShortWords(game, kBrowserKillDelays.length + 1);
    let expected = (await game.dump()).store.animals;
    for (const delay of kBrowserKillDelays) {
      const solved = await playOne(game, { log: t.diagnostic.bind(t) });
      expected = [...expected, solved.word];
      await sleep(delay);
      await chromium.kill();
      t.diagnostic(`"${solved.word}" solved, browser killed ${delay} ms after the result`);
      chromium = await startChromium({ userDataDir: profile });
      game = await GamePage.open(await newTab(chromium.browser, kPhone), server.url);
      const state = await inMenu(game);
      assertKept(state.store, expected, `after the browser was killed ${delay} ms after the result`);
    }
  } finally {
    await chromium.close();
    const { rm } = await import('node:fs/promises');
    await rm(profile, { recursive: true, force: true });
    await server.stop();
  }
});
