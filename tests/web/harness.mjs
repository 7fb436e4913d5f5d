// SPDX-License-Identifier: MIT
// What the page tests share: the page served and opened in Debian's Chromium, the native command
// run beside it, pictures as PNG files and their comparison.
import {spawnSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

import {startServer} from '../../web/serve.mjs';

// The screen the page reports, as the native headless dialog's default screen.
const kScreen = {screenWidth: 1280, screenHeight: 1024};

// Named checks that report and count their failures: `await check(name, async () => {...})`.
export function checker() {
  const state = {failures: 0};
  state.check = async (name, body) => {
    try {
      await body();
      console.log(`ok: ${name}`);
    } catch (e) {
      ++state.failures;
      console.log(`FAILED: ${name}\n  ${e.stack.replace(/\n/g, '\n  ')}`);
    }
  };
  return state;
}

export async function openBrowser() {
  const args = ['--headless=new', '--window-size=1100,900'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args});
}

export async function serve(folder, isolated) {
  const server = await startServer({folder, port: 0, isolated});
  return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

// A page at one pixel a dialog pixel, the module ready; boxes are accepted and remembered.
export async function openPage(browser, url) {
  const page = await emulate(await browser.newPage());
  await page.goto(url);
  await page.evaluate(() => ondamere.ready);
  return page;
}

// A new page with the screen and boxes of openPage, not yet navigated; `device` (width, height,
// deviceScaleFactor, isMobile, hasTouch) emulates another, its screen the size of its viewport.
export async function emulate(page, device = null) {
  page.boxes = [];
  page.on('dialog', async (d) => {
    page.boxes.push(d.message());
    await d.accept();
  });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  const cdp = await page.createCDPSession();
  if (device) {
    await page.setViewport(device);  // with its touch screen
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: device.width, height: device.height,
                                                          deviceScaleFactor: device.deviceScaleFactor, mobile: !!device.isMobile,
                                                          screenWidth: device.width, screenHeight: device.height});
    return page;
  }
  await cdp.send('Emulation.setDeviceMetricsOverride', {width: 1100, height: 900, deviceScaleFactor: 1, mobile: false,
                                                        ...kScreen});
  return page;
}

// Resolves with the detail of the next state change named `state` (installed before `action`), and
// `at`, when it came in milliseconds since the page's navigation began.
export async function nextState(page, state, action, timeoutMs = 60000) {
  await page.evaluate((wanted, ms) => {
    window.awaitedState = new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no "${wanted}" within ${ms} ms`)), ms);
      ondamere.addEventListener('statechange', function seen(e) {
        if (e.detail.state !== wanted) return;
        ondamere.removeEventListener('statechange', seen);
        clearTimeout(timer);
        resolve({...e.detail, at: performance.now()});
      });
    });
  }, state, timeoutMs);
  await action();
  return page.evaluate(() => window.awaitedState);
}

// The dialog once it is idle and its progress bar cleared (the dialog's timer runs 50 ms after).
export async function settledView(page, action) {
  await nextState(page, 'idle', action);
  await new Promise((r) => setTimeout(r, 250));
  return page.evaluate(() => {
    const v = ondamere.view();
    return v && {width: v.width, height: v.height, data: Array.from(v.data)};
  });
}

// Page coordinates of a dialog pixel.
export async function dialogPoint(page, x, y) {
  const r = await page.$eval('#dialog', (c) => c.getBoundingClientRect().toJSON());
  return [r.left + x + 0.5, r.top + y + 0.5];
}

export async function click(page, x, y, button = 'left') {
  await page.mouse.click(...(await dialogPoint(page, x, y)), {button});
}

// The sample as the browser decodes it, written as WORK/sample.png, so that both sides filter the same pixels.
export async function samplePng(page, sample, work) {
  const picture = await page.evaluate(async (bytes) => {
    const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)]), {colorSpaceConversion: 'none'});
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    c.getContext('2d').drawImage(bitmap, 0, 0);
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    return {width: d.width, height: d.height, data: Array.from(d.data)};
  }, Array.from(readFileSync(sample)));
  const path = join(work, 'sample.png');
  writePng(path, picture);
  return path;
}

// The x of a slider's orange knob on row y of the dialog, between left and right.
export function knobOf(view, y, left, right) {
  for (let x = left; x < right; ++x) {
    const i = 4 * (y * view.width + x);
    const [r, g, b] = view.data.slice(i, i + 3);
    if (r > 200 && g > 90 && g < 170 && b < 90) return x + 3;
  }
  throw new Error(`no knob on row ${y}`);
}

export function readPng(path) {
  const png = PNG.sync.read(readFileSync(path));
  return {width: png.width, height: png.height, data: Array.from(png.data)};
}

// RGB when every pixel is opaque, as the page takes such a picture.
export function writePng(path, picture) {
  const png = new PNG({width: picture.width, height: picture.height});
  png.data = Buffer.from(picture.data);
  const opaque = picture.data.every((v, i) => i % 4 !== 3 || v === 255);
  writeFileSync(path, PNG.sync.write(png, opaque ? {colorType: 2} : {}));
}

// Pixels of RGBA pictures that differ, outside `skip` rectangles [left, top, right, bottom).
export function differingPixels(a, b, skip = []) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  let count = 0;
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x) {
      if (skip.some(([l, t, r, bt]) => x >= l && x < r && y >= t && y < bt)) continue;
      const i = 4 * (y * a.width + x);
      if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2] ||
          a.data[i + 3] !== b.data[i + 3])
        ++count;
    }
  return count;
}

export function region(picture, [left, top, right, bottom]) {
  const out = [];
  for (let y = top; y < bottom; ++y) out.push(...picture.data.slice(4 * (y * picture.width + left), 4 * (y * picture.width + right)));
  return out.join(',');
}

// The native command with a settings store of its own, headless.
export function native(command, args, work, settingsName = 'native-settings.bin') {
  const env = {...process.env, ONDAMERE_SETTINGS: join(work, settingsName)};
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const run = spawnSync(command, args, {env, encoding: 'utf8', timeout: 120000});
  return {status: run.status, stderr: run.stderr};
}
