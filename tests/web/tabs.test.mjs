// Two tabs of the game on one origin (or the installed app and a tab) are
// one player: one tab plays, a tab opened beside it says that the game is
// open elsewhere and plays nothing until the first is closed, then starts
// from everything the first one showed. Played in turn over three tabs,
// the store ends with every press and solve that any of them showed.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { GamePage } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { inMenu, playOne, seedShortWords } from './lib/rounds.mjs';
import { newTab, openSession } from './lib/session.mjs';
import { Touchscreen } from './lib/touch.mjs';

const kElsewhere = 'Plonkaro ist schon in einem anderen Tab geöffnet.';

function saysElsewhere(page) {
  return page.waitForFunction(
    (text) => [...document.querySelectorAll('.notice')].some((n) => n.getClientRects().length > 0 && n.textContent.trim() === text),
    { timeout: 20000, polling: 100 },
    kElsewhere,
  );
}

// A tab that is opened beside one that plays: it must say so and not start.
async function openBeside(browser, url) {
  const page = await newTab(browser, kPhone);
  await page.goto(url, { waitUntil: 'load' });
  await saysElsewhere(page);
  const started = await page.evaluate(() => Boolean(window.plonkaro && window.plonkaro.stage));
  assert.equal(started, false, 'the tab beside a playing one does not start the game');
  return new GamePage(page, await Touchscreen.of(page));
}

function progressOf(store) {
  const { animals, allePunkte, punkteLvl1, toucher, winner } = store;
  return { animals, allePunkte, punkteLvl1, toucher, winner };
}

test('two tabs: the second waits, saying why, and starts from all the first showed', { timeout: 300000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  const { chromium, server } = session;
  try {
    let playing = session.game;
    await seedShortWords(playing, 3);
    const words = [];
    for (let round = 0; round < 2; ++round) {
      const waiting = await openBeside(chromium.browser, server.url);
      // The playing tab in front again, the waiting one hidden behind it.
      await playing.page.bringToFront();
      const solved = await playOne(playing, { log: t.diagnostic.bind(t) });
      words.push(solved.word);
      const shown = progressOf((await playing.dump()).store);
      assert.ok(shown.toucher > 0, 'the solve took presses');
      // The waiting tab still says why it waits, also while the playing one is hidden.
      await waiting.page.bringToFront();
      assert.equal(await waiting.page.evaluate(() => Boolean(window.plonkaro.stage)), false);
      await playing.page.close();
      await waiting.waitUntilReady();
      const state = await inMenu(waiting);
      assert.deepEqual(progressOf(state.store), shown, `round ${round + 1}: the next tab starts from all the closed one showed`);
      t.diagnostic(`round ${round + 1}: "${solved.word}" and ${shown.toucher} presses carried to the next tab`);
      playing = waiting;
    }
    const { store } = await playing.dump();
    for (const word of words) assert.ok(store.animals.includes(word), `"${word}" is kept`);
  } finally {
    await session.close();
  }
});

// A page served without a secure context has no Web Locks: there the
// newest tab plays, from all the older one showed, and the older one stops
// and says why.
test('two tabs without Web Locks: the newer one takes over, the older one stops and says why', { timeout: 150000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  const { chromium, server } = session;
  const withoutLocks = async (page) => {
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
    });
  };
  try {
    let older = session.game;
    await withoutLocks(older.page);
    await older.reload();
    await inMenu(older);
    for (let round = 1; round <= 2; ++round) {
      await older.set('winner', round);
      const page = await newTab(chromium.browser, kPhone);
      await withoutLocks(page);
      const newer = await GamePage.open(page, server.url);
      const state = await inMenu(newer);
      assert.equal(state.store.winner, round, `round ${round}: the newer tab starts from what the older one wrote`);
      await saysElsewhere(older.page);
      t.diagnostic(`round ${round}: the older tab says "${kElsewhere}"`);
      await older.page.close();
      older = newer;
    }
  } finally {
    await session.close();
  }
});
