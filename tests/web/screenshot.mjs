#!/usr/bin/env node
// The README's picture of the game on a phone: the web build on the phone
// profile (915x412 CSS pixels at 2.6, so 2379x1071 device pixels), a puzzle
// of food words with its tiles at rest and some progress in the store.
//   node tests/web/screenshot.mjs [OUT.png]   (default docs/phone.png)
import path from 'node:path';
import { showPicturePuzzle } from './lib/picture.mjs';
import { kPhone } from './lib/profiles.mjs';
import { kRepository } from './lib/server.mjs';
import { openSession } from './lib/session.mjs';

const out = path.resolve(process.argv[2] || path.join(kRepository, 'docs/phone.png'));
const session = await openSession(kPhone);
try {
  const { game, page } = session;
  await showPicturePuzzle(game);
  await page.screenshot({ path: out, type: 'png' });
  console.log(`wrote ${out}`);
} finally {
  await session.close();
}
