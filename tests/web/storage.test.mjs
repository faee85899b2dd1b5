// Storage that refuses or does not answer: localStorage full, IndexedDB
// throwing, hanging or aborting its transactions, each alone and together,
// and a private window. A write counts as saved only once a store holds
// it; while neither does, the game says so on screen, and once a store
// takes writes again everything is saved without another move of the
// player's. An IndexedDB that answers late is taken in: its newer document
// wins, and what this page wrote meanwhile is kept.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { sleep, startChromium } from './lib/chromium.mjs';
import { injectStorageFaults, savingNoticeShown } from './lib/faults.mjs';
import { GamePage } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { inMenu, playOne, seedShortWords } from './lib/rounds.mjs';
import { siteFolder, startServer } from './lib/server.mjs';
import { Touchscreen } from './lib/touch.mjs';

const kNoFaults = { localThrows: false, openThrows: false, openHangs: false, aborts: false, putsHang: false };

let chromium;
let server;
before(async () => {
  server = await startServer(siteFolder());
  chromium = await startChromium();
});
after(async () => {
  await chromium.close();
  await server.stop();
});

// A tab of a browser context (each context its own origin storage), with
// the faults given switched on from its first script.
async function openTab(context, faults = {}) {
  const page = await context.newPage();
  await page.setViewport(kPhone.viewport);
  await injectStorageFaults(page, { ...kNoFaults, ...faults });
  return GamePage.open(page, server.url);
}

function setFaults(game, faults) {
  return game.page.evaluate((f) => {
    Object.assign(window.storageFaults, f);
    if (!f.openHangs) window.storageFaults.release();
  }, faults);
}

// The notice as it stands once the saves just made have settled (an
// aborted transaction tells so a moment later, one that never ends after
// a few seconds).
async function noticeSettled(game, expected, what) {
  const end = Date.now() + 20000;
  for (;;) {
    await game.frames(5);
    const shown = await savingNoticeShown(game.page);
    if (shown === expected || Date.now() > end) {
      assert.equal(shown, expected, `${what}: the notice that progress cannot be saved`);
      return;
    }
    if (!expected) await sleep(100);
  }
}

// What a fresh tab of the context reads from the store, the tab before it closed.
async function storeOfANewTab(context, closing) {
  await closing.page.close();
  const game = await openTab(context);
  const { store } = await inMenu(game);
  await game.page.close();
  return store;
}

const kCases = [
  { name: 'a private window, nothing refused', faults: {}, notice: false },
  { name: 'localStorage full', faults: { localThrows: true }, notice: false },
  { name: 'IndexedDB cannot be opened', faults: { openThrows: true }, notice: false },
  { name: 'IndexedDB never answers', faults: { openHangs: true }, notice: false },
  { name: 'IndexedDB aborts every transaction', faults: { aborts: true }, notice: false },
  { name: 'localStorage full, IndexedDB cannot be opened', faults: { localThrows: true, openThrows: true }, notice: true },
  { name: 'localStorage full, IndexedDB never answers', faults: { localThrows: true, openHangs: true }, notice: true },
  { name: 'a full origin: localStorage full, transactions abort', faults: { localThrows: true, aborts: true }, notice: true },
  { name: 'localStorage full, IndexedDB saves never end', faults: { localThrows: true, putsHang: true }, notice: true },
];

test('each way storage refuses: the notice while nothing holds the newest, every write kept once storage works', { timeout: 300000 }, async (t) => {
  for (const c of kCases) {
    const context = await chromium.browser.createBrowserContext();
    try {
      const game = await openTab(context, c.faults);
      await inMenu(game);
      await game.set('winner', 41);
      await noticeSettled(game, c.notice, c.name);
      await setFaults(game, kNoFaults);
      // No further write: the game saves on its own once storage works.
      await noticeSettled(game, false, `${c.name}, storage working again`);
      const store = await storeOfANewTab(context, game);
      assert.equal(store.winner, 41, `${c.name}: the write is kept`);
      t.diagnostic(`${c.name}: notice ${c.notice ? 'shown, then gone' : 'never shown'}; the write kept`);
    } finally {
      await context.close();
    }
  }
});

test('a solve in a full origin is shown as unsaved and saved once storage works again', { timeout: 150000 }, async (t) => {
  const context = await chromium.browser.createBrowserContext();
  try {
    const game = await openTab(context);
    await seedShortWords(game, 2);
    await setFaults(game, { localThrows: true, aborts: true });
    const solved = await playOne(game, { log: t.diagnostic.bind(t) });
    await noticeSettled(game, true, 'after the solve in a full origin');
    const shown = (await game.dump()).store;
    await setFaults(game, kNoFaults);
    await noticeSettled(game, false, 'storage working again');
    const store = await storeOfANewTab(context, game);
    assert.ok(store.animals.includes(solved.word), `the solve of "${solved.word}" is kept`);
    assert.equal(store.allePunkte, shown.allePunkte, 'its points are kept');
  } finally {
    await context.close();
  }
});

test('an IndexedDB that answers late: the start does not wait for it, and its newer document is taken in', { timeout: 150000 }, async (t) => {
  const context = await chromium.browser.createBrowserContext();
  try {
    // IndexedDB one write ahead of localStorage, as after localStorage was full.
    let game = await openTab(context);
    await inMenu(game);
    await game.set('winner', 1);
    await setFaults(game, { localThrows: true });
    await game.set('winner', 2);
    await noticeSettled(game, false, 'IndexedDB taking the write');
    await game.page.close();

    const page = await context.newPage();
    await page.setViewport(kPhone.viewport);
    await injectStorageFaults(page, { ...kNoFaults, openHangs: true });
    game = new GamePage(page, await Touchscreen.of(page));
    const started = Date.now();
    await game.load(server.url);
    t.diagnostic(`ready ${Date.now() - started} ms after the navigation, IndexedDB not answering`);
    const events = await page.evaluate(() => window.storageFaults.events);
    const opened = events.find((e) => e.what === 'indexedDB.open');
    const compiled = events.find((e) => e.what === 'wasm compiled');
    assert.ok(opened && compiled, `the page opened IndexedDB and compiled the program: ${JSON.stringify(events)}`);
    assert.ok(opened.at < compiled.at, `IndexedDB is opened while the program is fetched and compiled: ${JSON.stringify(events)}`);

    let state = await inMenu(game);
    assert.equal(state.store.winner, 1, 'started from localStorage');
    await game.set('fastest', 5);
    await page.evaluate(() => window.storageFaults.release());
    state = await game.waitFor((s) => s.store.winner === 2, { what: "IndexedDB's newer document taken in" });
    assert.equal(state.store.fastest, 5, 'what was written before IndexedDB answered is kept');
    await noticeSettled(game, false, 'after IndexedDB answered');
    const store = await storeOfANewTab(context, game);
    assert.equal(store.winner, 2);
    assert.equal(store.fastest, 5);
  } finally {
    await context.close();
  }
});

test('the game asks the browser to keep its storage', { timeout: 60000 }, async () => {
  const context = await chromium.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(kPhone.viewport);
    await page.evaluateOnNewDocument(() => {
      window.persistAsked = 0;
      if (!navigator.storage) return;
      navigator.storage.persist = () => {
        window.persistAsked++;
        return Promise.resolve(false);
      };
      navigator.storage.persisted = () => Promise.resolve(false);
    });
    const game = await GamePage.open(page, server.url);
    await inMenu(game);
    await game.tapControl('_tiereBox');
    await game.page.waitForFunction(() => window.persistAsked > 0, { timeout: 10000 });
  } finally {
    await context.close();
  }
});
