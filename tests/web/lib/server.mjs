// The project's static server (web/serve.mjs) on a free port, serving a site folder.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const kRepository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// The site under test: PLONKARO_WEB_SITE, else the repository's build-web/site.
export function siteFolder() {
  const folder = path.resolve(process.env.PLONKARO_WEB_SITE || path.join(kRepository, 'build-web/site'));
  if (!existsSync(path.join(folder, 'index.html'))) throw new Error(`no web build at ${folder} (index.html missing)`);
  return folder;
}

// The bare SDL2 program of the benchmark: PLONKARO_WEB_BARE, else build-web/bare.
export function bareFolder() {
  const folder = path.resolve(process.env.PLONKARO_WEB_BARE || path.join(kRepository, 'build-web/bare'));
  if (!existsSync(path.join(folder, 'index.html'))) throw new Error(`no bare program at ${folder} (index.html missing)`);
  return folder;
}

export async function startServer(root, { port = 0 } = {}) {
  const child = spawn(process.execPath, [path.join(kRepository, 'web/serve.mjs'), '--root', root, '--port', String(port), '--host', '127.0.0.1'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const found = / at (http:\/\/\S+\/)/.exec(out);
      if (found) resolve(found[1]);
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code}): ${out}`)));
  });
  child.stdout.resume();
  const exited = new Promise((resolve) => child.on('exit', resolve));
  return {
    url,
    port: Number(new URL(url).port),
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        await exited;
      }
    },
  };
}
