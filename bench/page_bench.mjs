// SPDX-License-Identifier: MIT
// The browser page against the native build, through the page's API, in headless Chromium:
// - load: from the start of the page's navigation to the dialog drawn with its first preview, the
//   sample chosen through the file input as soon as the module is ready (fresh browser profile,
//   page served from this machine);
// - preview: a setting change to the dialog idle again (the pass, its turns to the browser and the
//   drawing), after six untimed ones, over the sample reduced to 500 x 375 with the setting of BM_PreviewPass; beside the
//   native one-thread preview pass of BM_PreviewPass in real time, measured before, between and
//   after the page's runs (wall-clock times on both sides: a busy machine slows both);
// - drag: the same slider moved by 3 pixels 125 times, a move at most every 16 ms, as a hand drags
//   it, without waiting for the previews: the longest gap between two previews drawn (a preview is
//   a drawing whose preview area differs from the one before) and how many were drawn;
// - size: the .wasm and JavaScript of each build.
// Usage: node bench/page_bench.mjs [--reps N] [--page FOLDER] [--native BENCH[,BENCH...]]
//   (after make playground, the release build and `npm ci` in tests/web, whose harness it uses;
//   FOLDER instead of build/web, another build of the page to set beside it; BENCH instead of
//   build/release/bench/ondamere_bench, or several, each measured in turn and each ratio given:
//   e.g. a native build whose best level is AVX2 beside one with AVX-512)
import {execFileSync} from 'node:child_process';
import {statSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {emulate, nextState, openBrowser, openPage, serve} from '../tests/web/harness.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const option = (name) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : undefined;
};
const page = option('--page') ?? join(root, 'build/web');
const sample = join(root, 'resources/samples/dragonfly.jpg');
const reps = Number(option('--reps') ?? 5);
// BM_PreviewPass's setting (tests/model/model_driver.h), every parameter named, in the dialog's numbers.
const kRipple = 'wave1PlacementV=-9,wave1PlacementH=11,wave2PlacementV=31,wave2PlacementH=-29,wave1Intensity=80,' +
  'wave2Intensity=55,wave1Frequency=-10,wave2Frequency=15,wave1Decay=-20,wave2Decay=-5,wave1Sweep=-30,wave2Sweep=-15,' +
  'wave1Shape=0,wave2Shape=1,lighting=10,-10,brightness=10,60,backgroundColor=Foreground,403020,viewAngle=-10,' +
  'refraction=10,differentialShadowing=-25,-25,wave1Rotate=0,wave2Rotate=12,wave1Expand=10,wave2Expand=-10,' +
  'shadowContrast=0,wave1Spirality=0,wave2Spirality=0,wave1Visibility=2,wave2Visibility=2,transparencyMask=0,showEdges=0';
const kDecayRow = 176;  // the Wave-I Decay slider
const kPreviewArea = [26, 22, 526, 522];  // left, top, right, bottom in the dialog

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
  await p.evaluate(() => window.addEventListener('pointermove', () => { window.movedAt = performance.now(); }, true));
  await p.mouse.move(box.left + knob + 0.5, box.top + kDecayRow + 0.5);
  await p.mouse.down();
  // Untimed moves first: the browser compiles the module's hot functions again, optimised, once
  // they have run a while, and the first previews of a page came 30 % slower.
  for (let i = 0; i < 6; ++i)
    await nextState(p, 'idle', () => p.mouse.move(box.left + knob + (i % 2 ? 0 : 3) + 0.5, box.top + kDecayRow + 0.5));
  const times = [];
  for (let i = 0; i < 2 * reps; ++i) {
    const x = knob + (i % 2 ? 0 : 3);
    const idle = await nextState(p, 'idle', () => p.mouse.move(box.left + x + 0.5, box.top + kDecayRow + 0.5));
    times.push(idle.at - (await p.evaluate(() => window.movedAt)));
  }
  const drag = await dragGaps(p, box, knob);
  await p.mouse.up();
  await p.close();
  return {preview: median(times), ...drag};
}

// Each drawing of the dialog whose preview area changed, timed in the page.
async function dragGaps(p, box, knob) {
  await p.evaluate((area) => {
    window.previewsAt = [];
    let last = '';
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
      const [left, top, right, bottom] = area;
      let sum = 0;
      for (let y = top; y < bottom; y += 5)
        for (let x = left; x < right; x += 7) sum = (sum * 31 + image.data[4 * (y * image.width + x) + 1]) | 0;
      if (String(sum) !== last) window.previewsAt.push(performance.now());
      last = String(sum);
      return put.call(this, image, ...rest);
    };
  }, kPreviewArea);
  const start = await p.evaluate(() => performance.now());
  for (let i = 0; i < 125; ++i) {
    const at = Date.now();
    await p.mouse.move(box.left + knob + (i % 2 ? 0 : 3) + 0.5, box.top + kDecayRow + 0.5);
    await new Promise((r) => setTimeout(r, Math.max(0, 16 - (Date.now() - at))));
  }
  const end = await p.evaluate(() => performance.now());
  const shown = (await p.evaluate(() => window.previewsAt)).filter((t) => t > start && t <= end);
  let gap = 0;
  for (let i = 1; i < shown.length; ++i) gap = Math.max(gap, shown[i] - shown[i - 1]);
  return {gap, previews: shown.length, dragMs: end - start};
}

const natives = (option('--native') ?? join(root, 'build/release/bench/ondamere_bench')).split(',');

function nativePreview(bench) {
  const out = execFileSync(bench,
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
  const nativeRuns = natives.map((bench) => [nativePreview(bench)]);
  const results = [];
  for (const [name, url, core] of [['threads (isolated)', isolated.url, 'ondamere-core-threads'],
                                   ['one thread', plain.url, 'ondamere-core']]) {
    const load = await loadTime(browser, url);
    const {preview, gap, previews, dragMs} = await previewTime(browser, url);
    const bytes = size([`${core}.wasm`, `${core}.js`, 'ondamere.js', 'page.js'].concat(
      core.endsWith('threads') ? [`${core}.worker.js`] : []));
    natives.forEach((bench, i) => nativeRuns[i].push(nativePreview(bench)));
    results.push({name, load, preview, gap, previews, dragMs, bytes});
  }
  const nativeMs = nativeRuns.map(median);  // before, between and after the page's runs
  const named = natives.length > 1 ? (i) => ` (${natives[i]})` : () => '';
  for (const {name, load, preview, gap, previews, dragMs, bytes} of results) {
    const ratios = nativeMs.map((ms, i) => `native one-thread${named(i)} ${ms.toFixed(1)} ms = ${(preview / ms).toFixed(2)}x`);
    console.log(`${name}: dialog drawn ${load.toFixed(0)} ms after navigation; preview ${preview.toFixed(1)} ms ` +
                `vs ${ratios.join(', ')}; ` +
                `drag: longest gap ${gap.toFixed(0)} ms, ${previews} previews in ${(dragMs / 1000).toFixed(1)} s; ` +
                `wasm + JS ${(bytes / 1e6).toFixed(2)} MB`);
  }
} finally {
  await browser.close();
  isolated.server.close();
  plain.server.close();
}
