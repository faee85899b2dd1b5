#!/usr/bin/env node
// A small static file server for the web build, in plain node with no
// packages: `node web/serve.mjs --root DIR --port N --host H`.
//
// It sends every file with its proper MIME type (the browser compiles
// WebAssembly by streaming only when it comes as application/wasm), gzips
// when the client accepts it (so that a measured transfer size is what any
// ordinary host would send), and asks the browser to revalidate every file
// each time (no-cache with an ETag), so that a new service worker and a new
// build are seen at the next start instead of hiding behind a stale cache.
// Port 0 takes a free port; the line "Serving DIR at http://H:N/" tells
// which.
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';

const kMimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.data': 'application/octet-stream',
};
// Already compressed formats gain nothing from gzip.
const kCompressed = new Set(['.png', '.ico']);

function parseArguments(argv) {
  const options = { root: 'build-web/site', port: 8080, host: 'localhost' };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i];
    const value = argv[i + 1];
    if (!['--root', '--port', '--host'].includes(name) || value === undefined) {
      throw new Error(`usage: serve.mjs [--root DIR] [--port N] [--host H] (at "${name}")`);
    }
    options[name.slice(2)] = name === '--port' ? Number(value) : value;
    i++;
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    throw new Error(`bad port: ${options.port}`);
  }
  return options;
}

// The file a request path names inside root, or null when it would leave it.
function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

// Each file's body, plain and gzipped, by path, made again when the file
// changes: gzipping a large wasm at every request would slow every load
// down by the time it takes and so distort what a load is measured to cost.
const bodies = new Map();
async function bodyOf(file, version) {
  const known = bodies.get(file);
  if (known && known.version === version) return known.plain;
  const plain = await fs.readFile(file);
  bodies.set(file, { version, plain, gzipped: null });
  return plain;
}

function acceptsGzip(request) {
  return /\bgzip\b/.test(request.headers['accept-encoding'] || '');
}

async function respond(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let file = fileFor(root, request.url);
  if (!file) {
    response.writeHead(403).end('forbidden\n');
    return;
  }
  let stat = await fs.stat(file).catch(() => null);
  if (stat && stat.isDirectory()) {
    file = path.join(file, 'index.html');
    stat = await fs.stat(file).catch(() => null);
  }
  if (!stat || !stat.isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  const extension = path.extname(file).toLowerCase();
  const gzip = acceptsGzip(request) && !kCompressed.has(extension);
  const version = `${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}`;
  const etag = `"${version}${gzip ? '-gz' : ''}"`;
  const headers = {
    'Content-Type': kMimeTypes[extension] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    ETag: etag,
    Vary: 'Accept-Encoding',
  };
  if (request.headers['if-none-match'] === etag) {
    response.writeHead(304, headers).end();
    return;
  }
  let body = await bodyOf(file, version);
  if (gzip) {
    const known = bodies.get(file);
    body = known.gzipped || (known.gzipped = gzipSync(body, { level: 9 }));
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(error.message);
    process.exit(2);
  }
  const root = path.resolve(options.root);
  const server = createServer((request, response) => {
    respond(root, request, response).catch((error) => {
      console.error(`${request.url}: ${error.message}`);
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  server.on('error', (error) => {
    console.error(`cannot serve on ${options.host}:${options.port}: ${error.message}`);
    process.exit(1);
  });
  server.listen(options.port, options.host, () => {
    const { port } = server.address();
    const host = options.host.includes(':') ? `[${options.host}]` : options.host;
    console.log(`Serving ${root} at http://${host}:${port}/`);
  });
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
}

main();
