// The menu's pictures kept between starts in the page's cache: the first
// start keeps them, the next one reads and checks them, and a damaged copy
// is painted again and kept afresh, exactly as it was first painted.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { sleep } from './lib/chromium.mjs';
import { kMenu } from './lib/game.mjs';
import { kPhone } from './lib/profiles.mjs';
import { openSession } from './lib/session.mjs';

// Every kept picture as {url: hex digest of its bytes}, in the page.
function keptPictures(page) {
  return page.evaluate(async () => {
    const name = (await caches.keys()).find((n) => n.startsWith('plonkaro.pictures:'));
    if (!name) return {};
    const cache = await caches.open(name);
    const out = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      const digest = await crypto.subtle.digest('SHA-256', bytes);
      out[request.url] = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
    }
    return out;
  });
}

const sameEntries = (a, b) => JSON.stringify(Object.entries(a).sort()) === JSON.stringify(Object.entries(b).sort());

// The copies are written one after another in the background: the set is
// whole only once the page has none left to write.
async function waitForKept(page, count) {
  for (let i = 0; i < 150; i++) {
    const done = await page.evaluate(() => {
      const pictures = Module.plonkaroPictures;
      return !pictures.writing && pictures.pending.length === 0;
    });
    const kept = await keptPictures(page);
    if (done && Object.keys(kept).length >= count) return kept;
    await sleep(200);
  }
  throw new Error(`fewer than ${count} pictures kept, or still writing, after 30 s`);
}

test('the first frame\'s pictures are kept, read back at the next start, and painted again when damaged', { timeout: 180000 }, async (t) => {
  const session = await openSession(kPhone, { log: t.diagnostic.bind(t) });
  try {
    const { game, page } = session;
    const messages = [];
    page.on('console', (m) => messages.push(m.text()));
    await game.waitFor((s) => s.view === kMenu, { what: 'the menu' });
    // The menu's backdrop, band, cards, coin, badges: several pictures.
    const first = await waitForKept(page, 5);
    t.diagnostic(`${Object.keys(first).length} pictures kept`);
    assert.ok(Object.keys(first).every((url) => url.includes('/plonkaro-pictures/')));

    // Read back as they are: nothing is damaged, nothing is kept again.
    await game.reload();
    await game.waitFor((s) => s.view === kMenu, { what: 'the menu, second start' });
    await sleep(3000);
    assert.deepEqual(messages.filter((m) => m.includes('damaged')), []);
    assert.deepEqual(await keptPictures(page), first);

    // Every copy damaged in a different way: each is noticed and painted
    // again, and the copy kept in its place is the one first painted.
    await page.evaluate(async () => {
      const name = (await caches.keys()).find((n) => n.startsWith('plonkaro.pictures:'));
      const cache = await caches.open(name);
      let i = 0;
      for (const request of await cache.keys()) {
        const bytes = new Uint8Array(await (await cache.match(request)).arrayBuffer());
        let damaged;
        if (i % 3 === 0) {
          damaged = bytes.slice();
          damaged[Math.floor(damaged.length / 2)] ^= 0x40;
        } else if (i % 3 === 1) {
          damaged = bytes.slice(0, bytes.length - 1);
        } else {
          damaged = bytes.slice();
          damaged[damaged.length - 1] ^= 0x01;
        }
        await cache.put(request, new Response(damaged));
        i++;
      }
    });
    const truncated = Object.keys(first).filter((_, i) => i % 3 !== 1).length;
    messages.length = 0;
    await game.reload();
    await game.waitFor((s) => s.view === kMenu, { what: 'the menu, with damaged copies' });
    const again = await (async () => {
      for (let i = 0; i < 150; i++) {
        const kept = await keptPictures(page);
        if (sameEntries(kept, first)) return kept;
        await sleep(200);
      }
      return keptPictures(page);
    })();
    assert.deepEqual(again, first, 'the copies kept again differ from the first painting');
    // A copy cut short does not fit its picture and is not even checked;
    // every other one is found damaged.
    assert.equal(messages.filter((m) => m.includes('is damaged; it is painted again')).length, truncated);
  } finally {
    await session.close();
  }
});
