#!/usr/bin/env node
// Where the page's main thread spends its time, by function: V8's sampling
// profiler on the phone profile with the CPU slowed four times, over one
// of three stretches:
//   --during cold   the first load of a fresh context, until the first frame
//   --during warm   the second load (the first one finished, its pictures
//                   kept), until the first frame
//   --during fall   two seconds of a puzzle whose ten tiles fall
// Prints self time by part of the program (game, Box2D, SDL, libc, the
// browser's own code behind WebGL and Web Audio, JavaScript by script),
// the costliest functions by self time and by time including callees.
// Function names need a build linked with --profiling-funcs (or
// --profiling); without them wasm functions show as wasm-function[N].
// The sampled time of throttled code is mostly "(program)": compare the
// other rows with each other, not with the stretch's length.
//
//   node bench/web/cpu_profile.mjs [--during cold|warm|fall] [--site DIR] [--top N] [--interval US]
//                                  [--out FILE.cpuprofile]
import { writeFile } from 'node:fs/promises';
import { startChromium, sleep } from '../../tests/web/lib/chromium.mjs';
import { kPhone } from '../../tests/web/lib/profiles.mjs';
import { siteFolder, startServer } from '../../tests/web/lib/server.mjs';
import { openTenFallingTiles } from './falling_tiles.mjs';

const kSlowdown = 4;
function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
if (option('--site')) process.env.PLONKARO_WEB_SITE = option('--site');
const top = Number(option('--top', 40));
const interval = Number(option('--interval', 100));

// The part of the program a function belongs to, by its (demangled or
// mangled) name; JavaScript by its script.
function partOf(node) {
  const { functionName: name, url } = node.callFrame;
  if (url !== '' && !url.includes('.wasm')) return `js ${url.split('/').pop()}`;
  if (name.startsWith('(')) return name;
  if (/b2[A-Z]|Box2D/.test(name)) return 'box2d';
  if (/^(SDL_|GLES2_|Emscripten_)/.test(name)) return 'sdl';
  if (/^(dl|malloc|free|memcpy|memset|memmove|sbrk|emscripten_builtin)/.test(name)) return 'libc';
  if (/plonkaro/.test(name)) return 'game';
  if (url === '') return 'browser (native)';
  return 'other wasm';
}

const shown = () => window.plonkaro && typeof window.plonkaro.firstFrameMs === 'number';

// Opens the stretch to be profiled in page; returns a function that ends it.
async function stretch(page, cdp, url, during) {
  const start = async () => {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval });
    await cdp.send('Profiler.start');
  };
  if (during === 'fall') {
    await openTenFallingTiles(page, url);
    await start();
    await sleep(2000);
    return;
  }
  if (during === 'warm') {
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await page.waitForFunction(shown, { timeout: 120000 });
    await sleep(6000); // the first visit's pictures are written in the background
    await page.goto('about:blank');
    await sleep(500);
  } else if (during !== 'cold') {
    throw new Error(`--during ${during}: cold, warm or fall`);
  }
  await start();
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  await page.waitForFunction(shown, { timeout: 120000, polling: 20 });
  console.log(`first frame ${(await page.evaluate(() => window.plonkaro.firstFrameMs)).toFixed(0)} ms`);
}

async function main() {
  const site = await startServer(siteFolder());
  const chromium = await startChromium();
  try {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(kPhone.viewport);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: kSlowdown });
    await stretch(page, cdp, site.url, option('--during', 'fall'));
    const { profile } = await cdp.send('Profiler.stop');
    await context.close();
    if (option('--out')) await writeFile(option('--out'), JSON.stringify(profile));

    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const parent = new Map();
    for (const n of profile.nodes) for (const child of n.children || []) parent.set(child, n.id);
    const selfUs = new Map();
    for (let i = 0; i < profile.samples.length; i++) {
      const id = profile.samples[i];
      selfUs.set(id, (selfUs.get(id) || 0) + (profile.timeDeltas[i] || 0));
    }
    const bySelf = new Map();
    const byTotal = new Map();
    const byPart = new Map();
    const add = (map, key, us) => map.set(key, (map.get(key) || 0) + us);
    for (const [id, us] of selfUs) {
      const node = byId.get(id);
      add(bySelf, node.callFrame.functionName || '(anonymous)', us);
      add(byPart, partOf(node), us);
      // Each function once per sample, however deep it recurses.
      const seen = new Set();
      for (let at = id; at; at = parent.get(at)) {
        const name = byId.get(at).callFrame.functionName || '(anonymous)';
        if (!seen.has(name)) add(byTotal, name, us);
        seen.add(name);
      }
    }
    const ms = (us) => (us / 1000).toFixed(1).padStart(8);
    const list = (map, n) => [...map].sort((a, b) => b[1] - a[1]).slice(0, n)
      .forEach(([name, us]) => console.log(`${ms(us)} ms  ${name.slice(0, 150)}`));
    console.log('self time by part:');
    list(byPart, byPart.size);
    console.log(`the ${top} costliest functions, self time:`);
    list(bySelf, top);
    console.log(`the ${top} costliest functions, with what they call:`);
    list(byTotal, top);
  } finally {
    await chromium.close();
    await site.stop();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
