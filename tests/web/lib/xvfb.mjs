// A virtual X display for the browsers that run headed (Firefox with
// WebGL, WebKit's MiniBrowser), held by xvfb-run for as long as the tests
// need it: xvfb-run starts Xvfb on a free display and runs a command that
// prints the display's name and its authority file and then waits.
import { spawn } from 'node:child_process';
import { endWithTheRun, forgetGroup } from './groups.mjs';


// width x height is the screen in physical pixels.
export async function startVirtualDisplay({ width = 1920, height = 1080 } = {}) {
  const child = spawn('xvfb-run', ['-a', '-s', `-screen 0 ${width}x${height}x24 -nolisten tcp`, 'sh', '-c', 'echo "display=$DISPLAY auth=$XAUTHORITY"; exec sleep 86400'], {
    detached: true,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  const found = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`xvfb-run gave no display:\n${log}`)), 30000);
    const read = (chunk) => {
      log += chunk;
      const match = /display=(\S+) auth=(\S*)/.exec(log);
      if (match) {
        clearTimeout(timer);
        resolve({ display: match[1], auth: match[2] });
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      reject(new Error(`xvfb-run ended (${code ?? signal}):\n${log}`));
    });
  });
  endWithTheRun(child.pid);
  const exited = new Promise((resolve) => child.on('exit', resolve));
  return {
    ...found,
    // The environment a program needs to draw on this display.
    env: { ...process.env, DISPLAY: found.display, XAUTHORITY: found.auth },
    async stop() {
      if (!forgetGroup(child.pid)) return;
      try {
        process.kill(-child.pid, 'SIGTERM');
      } catch {}
      await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {}
    },
  };
}
