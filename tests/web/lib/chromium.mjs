// Debian's Chromium, started by the tests themselves and driven through
// puppeteer.connect: a browser that puppeteer launched is closed by
// puppeteer when one of its renderers dies, and the kill tests need the
// browser to live on (or to die only when they kill it).
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { endWithTheRun, forgetGroup } from './groups.mjs';

export const kChromium = process.env.PLONKARO_CHROMIUM || '/usr/bin/chromium';

const kArguments = [
  '--headless',
  '--no-sandbox', // the tests run as root on CI
  '--use-gl=swiftshader',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--password-store=basic',
  '--disable-crash-reporter',
  '--disable-breakpad',
  '--remote-debugging-port=0',
];

for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(130));

// A browser with a fresh profile folder of its own (or the one given, to
// start again on the profile of a killed browser).
export async function startChromium({ userDataDir, extraArguments = [] } = {}) {
  const ownFolder = !userDataDir;
  const profile = userDataDir || (await mkdtemp(path.join(tmpdir(), 'plonkaro-chromium-')));
  // Its own process group, so that a kill reaches the browser's helpers too.
  const child = spawn(kChromium, [...kArguments, `--user-data-dir=${profile}`, ...extraArguments, 'about:blank'], {
    detached: true,
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let log = '';
  const endpoint = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`Chromium did not start:\n${log}`)), 30000);
    child.stderr.on('data', (chunk) => {
      log += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(log);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      reject(new Error(`Chromium ended (${code ?? signal}) before it listened:\n${log}`));
    });
  });
  child.stderr.resume();
  endWithTheRun(child.pid);
  child.on('exit', () => forgetGroup(child.pid));
  const browser = await puppeteer.connect({ browserWSEndpoint: endpoint, defaultViewport: null, protocolTimeout: 60000 });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  let alive = true;
  child.on('exit', () => (alive = false));
  return {
    browser,
    profile,
    pid: child.pid,
    // Every renderer process of this browser: their parent chain leads to it.
    async rendererPids() {
      return (await descendants(child.pid)).filter((p) => p.cmdline.includes('--type=renderer')).map((p) => p.pid);
    },
    // SIGKILL to the whole browser, as a crash or the system would.
    async kill() {
      if (!alive) return;
      browser.disconnect().catch(() => {});
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {}
      await exited;
    },
    async close({ keepProfile = false } = {}) {
      if (alive) {
        await browser.close().catch(() => {});
        const ended = await Promise.race([exited.then(() => true), sleep(5000).then(() => false)]);
        if (!ended) await this.kill();
      }
      if (ownFolder && !keepProfile) await rm(profile, { recursive: true, force: true });
    },
  };
}

async function descendants(root) {
  const parents = new Map();
  const lines = new Map();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await readFile(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      parents.set(Number(entry), parent);
      lines.set(Number(entry), (await readFile(`/proc/${entry}/cmdline`, 'utf8')).split('\0').join(' '));
    } catch {} // gone meanwhile
  }
  const found = [];
  for (const [pid] of parents) {
    for (let up = parents.get(pid); up; up = parents.get(up)) {
      if (up === root) {
        found.push({ pid, cmdline: lines.get(pid) });
        break;
      }
    }
  }
  return found;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
