// SPDX-License-Identifier: MIT
// The browser page against the native build, through the page's API, in headless Chromium:
// - load: from the start of the page's navigation to the dialog drawn with its first preview, the
//   sample chosen through the file input as soon as the module is ready (fresh browser profile,
//   page served from this machine);
// - preview: a setting change to the dialog idle again (the pass, its turns to the browser and the
//   drawing), over the sample reduced to 500 x 375 with the setting of BM_PreviewPass; beside the
//   native one-thread preview pass of BM_PreviewPass in real time, measured before, between and
//   after the page's runs (wall-clock times on both sides: a busy machine slows both);
// - size: the .wasm and JavaScript of each build.
// Usage: node bench/page_bench.mjs [--reps N]   (after make playground and the release build)
import {execFileSync} from 'node:child_process';
import {statSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {emulate, nextState, openBrowser, openPage, serve} from '../tests/web/harness.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const page = join(root, 'build/web');
const sample = join(root, 'resources/samples/dragonfly.jpg');
const repsAt = process.argv.indexOf('--reps');
const reps = repsAt > 0 ? Number(process.argv[repsAt + 1]) : 5;
// BM_PreviewPass's setting (tests/model/model_driver.h), every parameter named, in the dialog's numbers.
const kRipple = 'wave1PlacementV=-9,wave1PlacementH=11,wave2PlacementV=31,wave2PlacementH=-29,wave1Intensity=80,' +
  'wave2Intensity=55,wave1Frequency=-10,wave2Frequency=15,wave1Decay=-20,wave2Decay=-5,wave1Sweep=-30,wave2Sweep=-15,' +
  'wave1Shape=0,wave2Shape=1,lighting=10,-10,brightness=10,60,backgroundColor=Foreground,403020,viewAngle=-10,' +
  'refraction=10,differentialShadowing=-25,-25,wave1Rotate=0,wave2Rotate=12,wave1Expand=10,wave2Expand=-10,' +
  'shadowContrast=0,wave1Spirality=0,wave2Spirality=0,wave1Visibility=2,wave2Visibility=2,transparencyMask=0,showEdges=0';
const kDecayRow = 176;  // the Wave-I Decay slider

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function loadTime(browser, url) {
  const times = [];
  for (let i = 0; i < reps; ++i) {
    const context = await browser.createBrowserContext();  // nothing cached, nothing stored
    const p = await emulate(await context.newPage());
    await p.goto(url, {waitUntil: 'domcontentloaded'});
    await p.evaluate(() => ondamere.ready);
    const input = await p.$('#file');
    const idle = await nextState(p, 'idle', () => input.uploadFile(sample));
    times.push(idle.at);
    await context.close();
  }
  return median(times);
}

async function previewTime(browser, url) {
  const p = await openPage(browser, url);
  await p.evaluate((set) => {
    window.benchEdit = (imageData) => ondamere.edit(imageData, {preset: 'Pond', set});
  }, kRipple);
  const input = await p.$('#file');
  await nextState(p, 'idle', () => input.uploadFile(sample));  // the page's own dialog, closed again
  await nextState(p, 'cancelled', () => p.evaluate(() => ondamere.close()));
  await nextState(p, 'idle', () => p.evaluate(() => {
    const c = document.getElementById('original');
    window.benchEdit(c.getContext('2d').getImageData(0, 0, c.width, c.height));
  }));
  await new Promise((r) => setTimeout(r, 300));
  const knob = await p.evaluate((row) => {
    const v = ondamere.view();
    for (let x = 540; x < 642; ++x) {
      const i = 4 * (row * v.width + x);
      if (v.data[i] > 200 && v.data[i + 1] > 90 && v.data[i + 1] < 170 && v.data[i + 2] < 90) return x + 3;
    }
    return -1;
  }, kDecayRow);
  if (knob < 0) throw new Error('no Decay knob');
  const box = await p.$eval('#dialog', (c) => c.getBoundingClientRect().toJSON());
  await p.evaluate(() => window.addEventListener('mousemove', () => { window.movedAt = performance.now(); }, true));
  await p.mouse.move(box.left + knob + 0.5, box.top + kDecayRow + 0.5);
  await p.mouse.down();
  const times = [];
  for (let i = 0; i < 2 * reps; ++i) {
    const x = knob + (i % 2 ? 0 : 3);
    const idle = await nextState(p, 'idle', () => p.mouse.move(box.left + x + 0.5, box.top + kDecayRow + 0.5));
    times.push(idle.at - (await p.evaluate(() => window.movedAt)));
  }
  await p.mouse.up();
  await p.close();
  return median(times);
}

function nativePreview() {
  const out = execFileSync(join(root, 'build/release/bench/ondamere_bench'),
                           ['--benchmark_filter=BM_PreviewPass$', '--benchmark_format=json'],
                           {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
  const run = JSON.parse(out).benchmarks[0];
  return run.real_time;  // milliseconds, as the page's are: on a busy machine both suffer alike
}

const size = (names) => names.reduce((sum, n) => sum + statSync(join(page, n)).size, 0);
const browser = await openBrowser();
const isolated = await serve(page, true);
const plain = await serve(page, false);
try {
  const nativeRuns = [nativePreview()];
  const results = [];
  for (const [name, url, core] of [['threads (isolated)', isolated.url, 'ondamere-core-threads'],
                                   ['one thread', plain.url, 'ondamere-core']]) {
    const load = await loadTime(browser, url);
    const preview = await previewTime(browser, url);
    const bytes = size([`${core}.wasm`, `${core}.js`, 'ondamere.js', 'page.js'].concat(
      core.endsWith('threads') ? [`${core}.worker.js`] : []));
    nativeRuns.push(nativePreview());
    results.push({name, load, preview, bytes});
  }
  const nativeMs = median(nativeRuns);  // before, between and after the page's runs
  for (const {name, load, preview, bytes} of results) {
    console.log(`${name}: dialog drawn ${load.toFixed(0)} ms after navigation; preview ${preview.toFixed(1)} ms ` +
                `vs native one-thread ${nativeMs.toFixed(1)} ms = ${(preview / nativeMs).toFixed(2)}x; ` +
                `wasm + JS ${(bytes / 1e6).toFixed(2)} MB`);
  }
} finally {
  await browser.close();
  isolated.server.close();
  plain.server.close();
}
