// SPDX-License-Identifier: MIT
// The batch math and the output stage in the browser (the page's build, SIMD128) against the same
// check built natively: every level of each build gives the scalar functions' bits and the
// per-pixel output's bytes, and both builds the same digests.
// Usage: node identity_test.mjs CHECK_FOLDER NATIVE_CHECK
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';

import {openBrowser, serve} from '../harness.mjs';

const [folder, nativeCheck] = process.argv.slice(2);
const native = execFileSync(nativeCheck, {encoding: 'utf8'}).trim().split('\n');
const browser = await openBrowser();
const site = await serve(folder, false);
try {
  const page = await browser.newPage();
  await page.goto(`${site.url}identity.html`);
  await page.waitForFunction(() => window.lines.some((l) => l.startsWith('levels')), {timeout: 120000});
  const inPage = await page.evaluate(() => window.lines);
  const functions = (lines) => lines.filter((l) => !l.startsWith('levels'));
  for (const line of [...native, ...inPage].filter((l) => !l.startsWith('levels')))
    assert.match(line, / differing 0$/, line);
  assert.deepEqual(functions(inPage), functions(native));
  const simd128 = '3';  // the page's level beside scalar (0)
  assert.deepEqual(inPage.find((l) => l.startsWith('levels')).split(' ').slice(1), ['0', simd128]);
  console.log(`ok: ${functions(inPage).join('; ')}`);
} finally {
  await browser.close();
  site.server.close();
}
