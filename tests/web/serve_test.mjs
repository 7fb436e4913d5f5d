// SPDX-License-Identifier: MIT
// The page's server: files of its folder, also through links that stay inside; links out of it,
// paths out of it and methods other than GET and HEAD refused.
// Usage: node serve_test.mjs WORK_FOLDER
import assert from 'node:assert/strict';
import {mkdirSync, rmSync, symlinkSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {startServer} from '../../web/serve.mjs';

const work = process.argv[2];
rmSync(work, {recursive: true, force: true});
const page = join(work, 'page'), outside = join(work, 'outside');
mkdirSync(join(page, 'sub'), {recursive: true});
mkdirSync(outside);
writeFileSync(join(page, 'index.html'), 'the page');
writeFileSync(join(page, 'sub', 'a.js'), 'inside');
writeFileSync(join(outside, 'secret.txt'), 'secret');
symlinkSync('sub/a.js', join(page, 'inner.js'));      // a link that stays inside
symlinkSync(outside, join(page, 'outlink'));          // a folder link out of it
symlinkSync(join(outside, 'secret.txt'), join(page, 'secret.txt'));  // a file link out of it
symlinkSync('/etc', join(page, 'etclink'));
// Served through a link to the folder itself: its real path is the boundary.
symlinkSync(page, join(work, 'pagelink'));

const server = await startServer({folder: join(work, 'pagelink'), port: 0});
const base = `http://127.0.0.1:${server.address().port}`;
const cases = [
  ['GET', '/', 200, 'the page'],
  ['GET', '/sub/a.js', 200, 'inside'],
  ['GET', '/inner.js', 200, 'inside'],
  ['HEAD', '/sub/a.js', 200, ''],
  ['GET', '/outlink/secret.txt', 403, 'outside the page'],
  ['GET', '/secret.txt', 403, 'outside the page'],
  ['GET', '/etclink/passwd', 403, 'outside the page'],
  ['GET', '/..%2foutside/secret.txt', 403, 'outside the page'],
  ['GET', '/missing.js', 404, 'not found'],
  ['POST', '/sub/a.js', 405, 'only GET and HEAD'],
  ['PUT', '/sub/a.js', 405, 'only GET and HEAD'],
  ['DELETE', '/sub/a.js', 405, 'only GET and HEAD'],
  ['OPTIONS', '/', 405, 'only GET and HEAD'],
];
let failures = 0;
for (const [method, path, status, body] of cases) {
  try {
    const response = await fetch(base + path, {method});
    assert.equal(response.status, status);
    assert.equal(await response.text(), body);
    if (status === 405) assert.equal(response.headers.get('allow'), 'GET, HEAD');
    console.log(`ok: ${method} ${path} ${status}`);
  } catch (e) {
    ++failures;
    console.log(`FAILED: ${method} ${path}\n  ${e.message.replace(/\n/g, '\n  ')}`);
  }
}
server.close();
rmSync(work, {recursive: true, force: true});
process.exit(failures ? 1 : 0);
