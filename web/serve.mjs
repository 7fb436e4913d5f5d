// SPDX-License-Identifier: MIT
// Serves the page's folder on 127.0.0.1 with the headers that make it cross-origin isolated (so
// that the threaded module can share its memory with its workers). Only files inside the folder
// are served, also through symbolic links (those that lead out of it are refused); nothing else is
// read, and only GET and HEAD are answered.
// Usage: node serve.mjs [FOLDER] [--port N] [--no-isolation]; or startServer() from a script.
import {createServer} from 'node:http';
import {readFile, realpath} from 'node:fs/promises';
import {extname, join, resolve, sep} from 'node:path';
import {pathToFileURL} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.htm': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.mjs': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
  '.jpg': 'image/jpeg', '.json': 'application/json',
};

// Resolves to the listening server once it listens (port 0: any free port).
export async function startServer({folder, port = 8000, isolated = true}) {
  const root = resolve(folder);
  const realRoot = await realpath(root);
  const inside = (file, folder) => file === folder || file.startsWith(folder + sep);
  const server = createServer(async (request, response) => {
    const headers = {'Cache-Control': 'no-cache'};
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {...headers, Allow: 'GET, HEAD'}).end('only GET and HEAD');
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400, headers).end('bad address');
      return;
    }
    const file = resolve(join(root, path.endsWith('/') ? `${path}index.html` : path));
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    if (!inside(file, root)) {
      response.writeHead(403, headers).end('outside the page');
      return;
    }
    let real;
    try {
      real = await realpath(file);
    } catch {
      response.writeHead(404, headers).end('not found');
      return;
    }
    if (!inside(real, realRoot)) {
      response.writeHead(403, headers).end('outside the page');
      return;
    }
    try {
      const body = await readFile(real);
      headers['Content-Type'] = types[extname(file).toLowerCase()] ?? 'application/octet-stream';
      response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, headers).end('not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args[portAt + 1]) : 8000;
  const folder = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port') ?? 'build/web';
  const isolated = !args.includes('--no-isolation');
  const server = await startServer({folder, port, isolated});
  console.log(`Serving ${resolve(folder)} on http://127.0.0.1:${server.address().port}/` +
              (isolated ? ' (cross-origin isolated)' : ''));
}
