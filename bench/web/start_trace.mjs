#!/usr/bin/env node
// Where the main thread's time goes between navigation and the game's
// first frame: one load of the site on the phone profile with the CPU
// slowed four times, traced, the renderer's main thread summed by event
// (the WebAssembly compiler's own events apart: lazily compiled
// functions, a module served from the code cache). With --warm the
// traced load is the second visit (--visits N: the Nth) of a context whose
// earlier ones finished.
// Prints the largest costs; --out FILE keeps the trace for chrome://tracing.
//
//   node bench/web/start_trace.mjs [--warm [--visits N]] [--bare] [--out FILE] [--top N] [--chromium-flag F]...
import { writeFile } from 'node:fs/promises';
import { startChromium, sleep } from '../../tests/web/lib/chromium.mjs';
import { kPhone } from '../../tests/web/lib/profiles.mjs';
import { bareFolder, siteFolder, startServer } from '../../tests/web/lib/server.mjs';

const kSlowdown = 4;
const has = (name) => process.argv.includes(name);
function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
const top = Number(option('--top', 25));
const bare = has('--bare');
const shown = bare
  ? () => typeof window.firstFrameMs === 'number'
  : () => window.plonkaro && typeof window.plonkaro.firstFrameMs === 'number';

const kCategories = [
  'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm', 'v8.execute',
  'disabled-by-default-v8.compile', 'blink', 'blink.user_timing', 'loading', 'toplevel', 'gpu',
];

// The page's main thread: of the renderers (not the browser's own WebUI
// ones), the thread named CrRendererMain that holds the most events.
function mainThread(events) {
  const renderers = new Set(events.filter((e) => e.ph === 'M' && e.name === 'process_name' && e.args.name === 'Renderer')
    .map((e) => e.pid));
  const names = events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
    renderers.has(e.pid));
  let best = null;
  let bestCount = -1;
  for (const n of names) {
    const count = events.filter((e) => e.pid === n.pid && e.tid === n.tid).length;
    if (count > bestCount) [best, bestCount] = [n, count];
  }
  return best;
}

async function main() {
  const server = await startServer(bare ? bareFolder() : siteFolder());
  // --chromium-flag F: one more flag for the browser, to try a what-if.
  const flags = process.argv.flatMap((a, i) => (process.argv[i - 1] === '--chromium-flag' ? [a] : []));
  const chromium = await startChromium({ extraArguments: flags });
  try {
    // --incognito: an off-the-record context, as the benchmark's loads
    // were; else the fresh browser's own profile (on disk, with its caches).
    const context = has('--incognito') ? await chromium.browser.createBrowserContext() : null;
    const page = await (context || chromium.browser).newPage();
    await page.setViewport(kPhone.viewport);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: kSlowdown });
    const earlier = has('--warm') ? Number(option('--visits', 2)) - 1 : 0;
    for (let visit = 0; visit < earlier; visit++) {
      await page.goto(server.url, { waitUntil: 'domcontentloaded', timeout: 120000 });
      await page.waitForFunction(shown, { timeout: 120000, polling: 20 });
      await sleep(6000);
      await page.goto('about:blank');
      await sleep(500);
    }
    await page.tracing.start({ categories: kCategories });
    await page.goto(server.url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    const handle = await page.waitForFunction(() => (window.plonkaro && window.plonkaro.firstFrameMs) || window.firstFrameMs,
      { timeout: 120000, polling: 20 });
    const firstFrameMs = await handle.jsonValue();
    const raw = await page.tracing.stop();
    const timeline = await page.evaluate(() => [
      ...performance.getEntriesByType('mark').map((m) => `  ${m.startTime.toFixed(0).padStart(6)} ms  mark ${m.name}`),
      ...performance.getEntriesByType('resource').map((r) =>
        `  ${r.startTime.toFixed(0).padStart(6)} ms  ${r.name.split('/').pop()} fetched until ${r.responseEnd.toFixed(0)} ms`),
    ]);
    const out = option('--out');
    if (out) await writeFile(out, raw);
    const events = JSON.parse(new TextDecoder().decode(raw)).traceEvents;
    const thread = mainThread(events);
    if (!thread) throw new Error('the trace names no renderer main thread');
    const onMain = events.filter((e) => e.pid === thread.pid && e.tid === thread.tid && e.ph === 'X');
    const navigation = events.find((e) => e.name === 'navigationStart' && e.pid === thread.pid);
    const begin = navigation ? navigation.ts : Math.min(...onMain.map((e) => e.ts));
    const end = begin + firstFrameMs * 1000;
    const before = onMain.filter((e) => e.ts >= begin && e.ts < end);
    const byName = new Map();
    for (const e of before) {
      const entry = byName.get(e.name) || { ms: 0, count: 0 };
      entry.ms += (e.dur || 0) / 1000;
      entry.count += 1;
      byName.set(e.name, entry);
    }
    const tasks = before.filter((e) => e.name === 'ThreadControllerImpl::RunTask');
    const busy = tasks.reduce((sum, e) => sum + e.dur / 1000, 0);
    console.log(`${bare ? 'bare' : 'game'}${has('--warm') ? ', warm' : ', cold'}: first frame ${firstFrameMs.toFixed(0)} ms, ` +
      `main thread busy ${busy.toFixed(0)} ms in ${tasks.length} tasks before it`);
    for (const line of timeline) console.log(line);
    const rows = [...byName].sort((a, b) => b[1].ms - a[1].ms).slice(0, top);
    for (const [name, { ms, count }] of rows) console.log(`  ${ms.toFixed(1).padStart(8)} ms ${String(count).padStart(6)}x  ${name}`);
    // The WebAssembly compiler, on any thread of the renderer.
    const wasm = events.filter((e) => e.pid === thread.pid && /wasm/i.test(e.name) && e.ts < end);
    const wasmByName = new Map();
    for (const e of wasm) {
      const where = e.tid === thread.tid ? 'main' : 'other';
      const key = `${e.name} (${where} thread${e.ph === 'X' ? '' : `, ${e.ph}`})`;
      const entry = wasmByName.get(key) || { ms: 0, count: 0 };
      entry.ms += (e.dur || 0) / 1000;
      entry.count += 1;
      wasmByName.set(key, entry);
    }
    console.log('  WebAssembly:');
    for (const [name, { ms, count }] of [...wasmByName].sort((a, b) => b[1].ms - a[1].ms)) {
      console.log(`  ${ms.toFixed(1).padStart(8)} ms ${String(count).padStart(6)}x  ${name}`);
    }
    if (context) await context.close();
    else await page.close();
  } finally {
    await chromium.close();
    await server.stop();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
