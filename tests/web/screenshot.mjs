#!/usr/bin/env node
// The README's picture of the game on a phone: the web build on the phone
// profile (915x412 CSS pixels at 2.6, so 2379x1071 device pixels), a puzzle
// of food words with its tiles at rest and some progress in the store.
//   node tests/web/screenshot.mjs [OUT.png]   (default docs/phone.png)
import path from 'node:path';
import { sleep } from './lib/chromium.mjs';
import { kPhone } from './lib/profiles.mjs';
import { kRepository } from './lib/server.mjs';
import { openSession } from './lib/session.mjs';

const out = path.resolve(process.argv[2] || path.join(kRepository, 'docs/phone.png'));
const session = await openSession(kPhone);
try {
  const { game, page } = session;
  await game.set('animals', ['hund', 'katze', 'maus', 'pferd', 'esel']);
  await game.set('sport', ['tennis', 'golf']);
  await game.set('allePunkte', 6420);
  await game.set('punkteLvl1', 4800);
  await game.set('punkteLvl2', 1620);
  await game.reload();
  await game.waitFor((s) => s.view === 'MarvoltHomeView', { what: 'the menu' });
  await game.tapControl('_nahrungBox');
  await game.waitFor((s) => s.view === 'Game3Nahrung' && s.tiles && s.tiles.length > 0, { what: 'the puzzle' });
  await game.waitFor((s) => s.tiles.every((t) => !t.awake), { timeout: 20000, what: 'the tiles at rest' });
  await sleep(300);
  await page.screenshot({ path: out, type: 'png' });
  console.log(`wrote ${out}`);
} finally {
  await session.close();
}
