// Serves the page's folder on 127.0.0.1 with the headers that make it cross-origin isolated (so
// that the threaded module can share its memory with its workers). Only files inside the folder
// are served; nothing else is read.
// Usage: node serve.mjs [FOLDER] [--port N] [--no-isolation]
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, resolve, sep} from 'node:path';

const args = process.argv.slice(2);
const option = (name) => args.includes(name);
const portAt = args.indexOf('--port');
const port = portAt >= 0 ? Number(args[portAt + 1]) : 8000;
const root = resolve(args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--port') ?? 'build/web');
const isolated = !option('--no-isolation');
const types = {
  '.html': 'text/html; charset=utf-8', '.htm': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.mjs': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
  '.jpg': 'image/jpeg', '.json': 'application/json',
};

const server = createServer(async (request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = resolve(join(root, path.endsWith('/') ? `${path}index.html` : path));
  const headers = {'Cache-Control': 'no-cache'};
  if (isolated) {
    headers['Cross-Origin-Opener-Policy'] = 'same-origin';
    headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
  }
  if (file !== root && !file.startsWith(root + sep)) {
    response.writeHead(403, headers).end('outside the page');
    return;
  }
  try {
    const body = await readFile(file);
    headers['Content-Type'] = types[extname(file).toLowerCase()] ?? 'application/octet-stream';
    response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : body);
  } catch {
    response.writeHead(404, headers).end('not found');
  }
});
server.listen(port, '127.0.0.1', () => {
  const {port: bound} = server.address();
  console.log(`Serving ${root} on http://127.0.0.1:${bound}/${isolated ? ' (cross-origin isolated)' : ''}`);
});
