#!/usr/bin/env node
// The README's picture of the game in WebKit: the web build in WebKitGTK's
// MiniBrowser on a virtual display, its viewport a phone's screen held
// sideways (915x412 CSS pixels at 2, so 1830x824 device pixels), the same
// scene as docs/phone.png.
//   node tests/web/screenshot-webkit.mjs [OUT.png]   (default docs/phone-webkit.png)
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { showPicturePuzzle } from './lib/picture.mjs';
import { kWebKitPhone } from './lib/profiles.mjs';
import { kRepository, siteFolder, startServer } from './lib/server.mjs';
import { openWebKitGame } from './lib/webdriver.mjs';

const out = path.resolve(process.argv[2] || path.join(kRepository, 'docs/phone-webkit.png'));
const server = await startServer(siteFolder());
try {
  const { webkit, page, game } = await openWebKitGame(server.url, kWebKitPhone);
  try {
    await showPicturePuzzle(game);
    await writeFile(out, await page.screenshot());
    console.log(`wrote ${out}`);
  } finally {
    await webkit.close();
  }
} finally {
  await server.stop();
}
