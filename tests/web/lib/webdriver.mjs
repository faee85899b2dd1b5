// WebKit (WebKitGTK, the engine of every browser on an iPhone) driven
// through W3C WebDriver: Debian's WebKitWebDriver starts WebKitGTK's
// MiniBrowser in automation mode on a virtual display, and this small
// client speaks the classic HTTP protocol to it with fetch. WebKitPage
// offers the few calls of a puppeteer page that GamePage uses, so that the
// Chromium suite's helpers drive it unchanged.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { GamePage } from './game.mjs';
import { startVirtualDisplay } from './xvfb.mjs';
import { endWithTheRun, forgetGroup } from './groups.mjs';

export const kWebKitDriver = process.env.PLONKARO_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
export const kMiniBrowser = process.env.PLONKARO_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}


export class WebDriverError extends Error {
  constructor(command, status, value) {
    super(`${command}: ${status} ${value && value.error}: ${value && value.message}`);
    this.code = value && value.error;
  }
}

// One WebDriver session of a MiniBrowser. `screen` is the display's size
// in CSS pixels and `scale` its device pixels per CSS pixel (GDK_SCALE,
// which WebKitGTK takes as its devicePixelRatio).
export async function startWebKit({ screen, scale = 1 }) {
  const display = await startVirtualDisplay({ width: screen.width * scale, height: screen.height * scale });
  const port = await freePort();
  const env = { ...display.env, GDK_SCALE: String(scale), GDK_DPI_SCALE: '1' };
  const child = spawn(kWebKitDriver, [`--port=${port}`], { detached: true, stdio: ['ignore', 'pipe', 'pipe'], env });
  endWithTheRun(child.pid);
  let log = '';
  child.stdout.on('data', (chunk) => (log += chunk));
  child.stderr.on('data', (chunk) => (log += chunk));
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const base = `http://127.0.0.1:${port}`;
  const stop = async () => {
    if (forgetGroup(child.pid)) {
      try {
        process.kill(-child.pid, 'SIGTERM');
      } catch {}
      await Promise.race([exited, sleep(5000)]);
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {}
    }
    await display.stop();
  };
  try {
    // The driver listens a moment after it started.
    for (let tries = 0; ; tries++) {
      try {
        const status = await fetch(`${base}/status`);
        if (status.ok) break;
      } catch {}
      if (tries > 100 || child.exitCode !== null) throw new Error(`WebKitWebDriver did not listen on ${port}:\n${log}`);
      await sleep(100);
    }
    const created = await command(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: kMiniBrowser, args: ['--automation'] },
        },
      },
    });
    const session = new WebDriverSession(base, created.sessionId, created.capabilities);
    return {
      session,
      display,
      driverLog: () => log,
      async close() {
        await session.end().catch(() => {});
        await stop();
      },
    };
  } catch (error) {
    await stop();
    throw error;
  }
}

async function command(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json().catch(() => ({}));
  if (!response.ok) throw new WebDriverError(`${method} ${path}`, response.status, reply.value);
  return reply.value;
}

export class WebDriverSession {
  constructor(base, id, capabilities) {
    this.base_ = base;
    this.path_ = `/session/${id}`;
    this.capabilities = capabilities;
  }

  send(method, path, body) {
    return command(this.base_, method, this.path_ + path, body);
  }
  navigate(url) {
    return this.send('POST', '/url', { url });
  }
  refresh() {
    return this.send('POST', '/refresh', {});
  }
  setWindowRect(rect) {
    return this.send('POST', '/window/rect', rect);
  }
  fullscreen() {
    return this.send('POST', '/window/fullscreen', {});
  }
  // Runs `functionText` (a function's source) with the arguments in the
  // page, waiting for a promise it returns; errors come back as errors.
  async call(functionText, args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${functionText}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error && error.stack || error) }));`;
    const reply = await this.send('POST', '/execute/async', { script, args });
    if (reply && reply.error) throw new Error(`in the page: ${reply.error}`);
    return reply ? reply.value : null;
  }
  async screenshot() {
    return Buffer.from(await this.send('GET', '/screenshot'), 'base64');
  }
  performActions(actions) {
    return this.send('POST', '/actions', { actions });
  }
  releaseActions() {
    return this.send('DELETE', '/actions');
  }
  end() {
    return this.send('DELETE', '');
  }
}

// The calls of a puppeteer page that GamePage and the shared round make.
export class WebKitPage {
  constructor(session) {
    this.session = session;
  }

  on() {} // the console of the page is not read through classic WebDriver
  evaluate(fn, ...args) {
    return this.session.call(fn.toString(), args);
  }
  screenshot() {
    return this.session.screenshot();
  }
  async goto(url) {
    await this.session.navigate(url); // returns once the page has loaded
  }
  async reload() {
    await this.session.refresh();
  }
  async waitForFunction(fn, { timeout = 30000, polling = 50 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      try {
        if (await this.evaluate(fn)) return;
      } catch (error) {
        if (Date.now() > end) throw error; // a page that is loading anew
      }
      if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${fn}`);
      await sleep(polling);
    }
  }
}

// One finger as WebDriver pointer actions of one kind, touch or mouse.
// Each call is one action of the same input source, which keeps its
// pressed state between calls.
export class ActionPointer {
  constructor(session, kind) {
    this.session_ = session;
    this.kind = kind;
  }

  // Touch where the driver takes touch actions and the page gets them as
  // touches; else the mouse. Tried on an empty page of its own, so that
  // the game's first touch is its own. `why` says what was seen.
  static async choose(session) {
    await session.navigate('data:text/html,<!doctype html><body style="margin:0;height:100vh"></body>');
    await session.call(`() => { window.seen = []; for (const type of ['touchstart', 'pointerdown', 'mousedown'])
      addEventListener(type, (e) => seen.push(type + (e.pointerType ? ':' + e.pointerType : '')), true); }`, []);
    const touch = new ActionPointer(session, 'touch');
    let why;
    try {
      await touch.down(20, 20);
      await touch.up();
      const seen = await session.call('() => seen', []);
      if (seen.includes('touchstart')) return { pointer: touch, why: `touch actions arrive as ${seen.join(', ')}` };
      why = `the driver takes touch actions but the page gets ${seen.join(', ') || 'nothing'}`;
    } catch (error) {
      why = `the driver refuses touch actions (${error.message})`;
    }
    await session.releaseActions().catch(() => {});
    return { pointer: new ActionPointer(session, 'mouse'), why };
  }

  perform(steps) {
    return this.session_.performActions([
      { type: 'pointer', id: `finger-${this.kind}`, parameters: { pointerType: this.kind }, actions: steps },
    ]);
  }
  down(x, y) {
    return this.perform([
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
      { type: 'pointerDown', button: 0 },
    ]);
  }
  move(x, y) {
    return this.perform([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 }]);
  }
  up() {
    return this.perform([{ type: 'pointerUp', button: 0 }]);
  }
}

// The game loaded in a MiniBrowser whose viewport is the whole screen (the
// window is made larger by MiniBrowser's own bar above the page), played
// with the pointer that choose() found. Close it with webkit.close().
export async function openWebKitGame(url, { screen, scale }) {
  const webkit = await startWebKit({ screen, scale });
  try {
    const { session } = webkit;
    const page = new WebKitPage(session);
    const { pointer, why } = await ActionPointer.choose(session);
    await session.setWindowRect({ width: screen.width, height: screen.height });
    const [innerWidth, innerHeight, outerWidth, outerHeight] = await page.evaluate(() => [window.innerWidth, window.innerHeight, window.outerWidth, window.outerHeight]);
    await session.setWindowRect({ width: screen.width + outerWidth - innerWidth, height: screen.height + outerHeight - innerHeight });
    const game = new GamePage(page, pointer);
    await game.load(url);
    return { webkit, page, game, pointer, why };
  } catch (error) {
    await webkit.close();
    throw error;
  }
}
