#!/usr/bin/env node
// The web build's start, size and frame cost with the CPU slowed four
// times, against the bare SDL2 program in the same run:
//   - the first presented frame from navigation start, game
//     (window.plonkaro.firstFrameMs) and bare program (window.firstFrameMs),
//     each loaded LOADS times in turn: cold into a fresh browser context on
//     the phone and on the tablet profile, and warm on the phone, the
//     second visit of a context whose first one has finished (the service
//     worker's cache, the browser's caches of code and pictures filled);
//   - everything the first load transfers (encoded bytes of every response,
//     the server gzipping), until the first frame and the service worker's
//     copy of the site;
//   - a puzzle frame's main-thread time while the 10 tiles of the only word
//     left fall (the main loop runs in the page's animation frames), and
//     the bare program's loop (clear, one turned texture, present) beside it.
// Prints "RESULT web <figure> <value>" lines for ./benchmark.
//
//   node bench/web/web_bench.mjs [--loads N] [--site DIR] [--bare DIR] [--only WHAT]
// --only picks some of phone,tablet,warm,transfer,fall while trying a change.
import { startChromium, sleep } from '../../tests/web/lib/chromium.mjs';
import { kPhone } from '../../tests/web/lib/profiles.mjs';
import { bareFolder, siteFolder, startServer } from '../../tests/web/lib/server.mjs';
import { openTenFallingTiles } from './falling_tiles.mjs';

const kSlowdown = 4;
// A large tablet: the most pixels to paint before the first frame.
const kTablet = {
  name: 'tablet',
  viewport: { width: 1366, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
};

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
const only = option('--only', 'phone,tablet,warm,transfer,fall').split(',');
const loads = Number(option('--loads', process.env.PLONKARO_BENCH_WEB_LOADS || 7));
if (option('--site')) process.env.PLONKARO_WEB_SITE = option('--site');
if (option('--bare')) process.env.PLONKARO_WEB_BARE = option('--bare');

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  const n = v.length;
  return n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
};
const result = (figure, value) => console.log(`RESULT web ${figure} ${Number(value.toFixed(3))}`);

// A fresh context (no cache, no service worker, no storage) with a device
// profile and the slowed CPU, set before the navigation starts.
async function slowPhoneTab(browser, profile = kPhone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(profile.viewport);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: kSlowdown });
  return { context, page, cdp };
}

// The first frame of one load; warm: of the second visit, after the first
// one has had its first frame, its service worker (if any) in control and
// six seconds to finish what it does after the first frame, and has been
// left for an empty page.
async function firstFrame(browser, url, expression, { profile = kPhone, warm = false } = {}) {
  const { context, page } = await slowPhoneTab(browser, profile);
  const load = async () => {
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    const handle = await page.waitForFunction(expression, { timeout: 120000, polling: 20 });
    return await handle.jsonValue();
  };
  try {
    if (warm) {
      await load();
      await page.waitForFunction(() => !navigator.serviceWorker || !navigator.serviceWorker.getRegistration ||
        navigator.serviceWorker.getRegistration().then((r) => !r || r.active !== null), { timeout: 60000 });
      await sleep(6000); // the pictures painted at the first visit are written in the background
      // The first visit's page is closed before the second: tearing down
      // its WebGL context (Chromium reads its pixels back as it leaves)
      // belongs to neither start.
      await page.goto('about:blank');
      await sleep(500);
    }
    return await load();
  } finally {
    await context.close();
  }
}

async function transferred(browser, url) {
  const { context, page, cdp } = await slowPhoneTab(browser);
  const bytes = new Map();
  const urls = new Map();
  const count = (session, prefix) => {
    session.on('Network.responseReceived', (e) => urls.set(prefix + e.requestId, `${e.response.url} ${e.response.status}`));
    session.on('Network.loadingFinished', (e) => bytes.set(prefix + e.requestId, e.encodedDataLength));
    return session.send('Network.enable');
  };
  await count(cdp, 'page:');
  // The service worker's own fetches (its copy of the site) are part of
  // the first load too.
  const workers = [];
  context.on('targetcreated', async (target) => {
    if (target.type() !== 'service_worker') return;
    const session = await target.createCDPSession().catch(() => null);
    if (session) workers.push(count(session, `worker${workers.length}:`).catch(() => {}));
  });
  try {
    await page.goto(url, { waitUntil: 'load', timeout: 120000 });
    await page.waitForFunction(() => window.plonkaro && typeof window.plonkaro.firstFrameMs === 'number', { timeout: 120000 });
    await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready).catch(() => {});
    await sleep(1500); // the worker's last responses
    await Promise.all(workers);
    let total = 0;
    let worker = 0;
    for (const [id, n] of bytes) {
      console.log(`  ${String(n).padStart(8)} B  ${id.split(':')[0]}  ${urls.get(id) || '?'}`);
      total += n;
      if (!id.startsWith('page:')) worker += n;
    }
    return { total, worker, responses: bytes.size };
  } finally {
    await context.close();
  }
}

// The main-thread time of each animation frame over two seconds of a page.
async function traceFrames(page) {
  await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  await sleep(2000);
  const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
  return trace.traceEvents.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X').map((e) => e.dur / 1000);
}

// The bare program's loop, on the same profile.
async function bareFrames(browser, url) {
  const { context, page } = await slowPhoneTab(browser);
  try {
    await page.goto(`${url}?loop`, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await page.waitForFunction(() => typeof window.firstFrameMs === 'number', { timeout: 120000 });
    await sleep(500);
    return await traceFrames(page);
  } finally {
    await context.close();
  }
}

// Main-thread time of each animation frame (the game's frame function)
// over two seconds of ten falling tiles.
async function fallingFrames(browser, url) {
  const { context, page } = await slowPhoneTab(browser);
  try {
    const game = await openTenFallingTiles(page, url);
    const frames = await traceFrames(page);
    const after = await game.dump();
    const awake = after.tiles.filter((t) => t.awake).length;
    return { frames, awake };
  } finally {
    await context.close();
  }
}

async function main() {
  const site = await startServer(siteFolder());
  const bare = await startServer(bareFolder());
  const chromium = await startChromium();
  try {
    const bareShown = () => typeof window.firstFrameMs === 'number' && window.firstFrameMs;
    const gameShown = () => window.plonkaro && typeof window.plonkaro.firstFrameMs === 'number' && window.plonkaro.firstFrameMs;
    const starts = [
      { key: 'phone', name: 'phone, cold', prefix: '', options: {} },
      { key: 'tablet', name: 'tablet, cold', prefix: 'tablet_', options: { profile: kTablet } },
      { key: 'warm', name: 'phone, warm', prefix: 'warm_', options: { warm: true } },
    ];
    for (const start of starts.filter((s) => only.includes(s.key))) {
      const game = [];
      const baseline = [];
      for (let i = 0; i < loads; i++) {
        baseline.push(await firstFrame(chromium.browser, bare.url, bareShown, start.options));
        game.push(await firstFrame(chromium.browser, site.url, gameShown, start.options));
        console.log(`${start.name}, load ${i + 1}: game ${game[i].toFixed(0)} ms, bare ${baseline[i].toFixed(0)} ms`);
      }
      result(`${start.prefix}first_frame_ms`, median(game));
      result(`bare_${start.prefix}first_frame_ms`, median(baseline));
    }

    if (only.includes('transfer')) await measureTransfer(chromium.browser, site.url);
    if (only.includes('fall')) await measureFall(chromium.browser, site.url, bare.url);
  } finally {
    await chromium.close();
    await site.stop();
    await bare.stop();
  }
}

async function measureTransfer(browser, siteUrl) {
    const size = await transferred(browser, siteUrl);
    console.log(`first load: ${size.responses} responses, ${size.total} bytes, ${size.worker} of them by the service worker`);
    result('transfer_bytes', size.total);
    result('transfer_worker_bytes', size.worker);
}

async function measureFall(browser, siteUrl, bareUrl) {
    const fall = await fallingFrames(browser, siteUrl);
    if (fall.frames.length === 0) throw new Error('the trace holds no animation frames');
    const mean = fall.frames.reduce((a, b) => a + b, 0) / fall.frames.length;
    console.log(`falling: ${fall.frames.length} animation frames in 2 s, ${fall.awake} tiles still awake at the end`);
    result('fall_frames', fall.frames.length);
    result('fall_frame_mean_ms', mean);
    result('fall_frame_median_ms', median(fall.frames));
    result('fall_frame_max_ms', Math.max(...fall.frames));
    result('fall_main_thread_share', fall.frames.reduce((a, b) => a + b, 0) / 2000);

    const loop = await bareFrames(browser, bareUrl);
    if (loop.length === 0) throw new Error('the bare loop\'s trace holds no animation frames');
    console.log(`bare loop: ${loop.length} animation frames in 2 s`);
    result('bare_frame_mean_ms', loop.reduce((a, b) => a + b, 0) / loop.length);
    result('bare_frame_median_ms', median(loop));
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
