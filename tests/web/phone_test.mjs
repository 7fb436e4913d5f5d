// SPDX-License-Identifier: MIT
// The page on a phone, in Chromium's device emulation (390 x 844 CSS pixels, 3 device pixels
// each, touch): the whole dialog in view without a small-screen warning, drawn as the native
// headless dialog draws it; a slider dragged by a finger; a double tap on its knob; OK tapped.
// Usage: node phone_test.mjs PAGE_FOLDER ONDAMERE_COMMAND SAMPLE WORK_FOLDER
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {checker, differingPixels, emulate, knobOf, native, nextState, openBrowser, readPng, region, samplePng, serve,
        settledView, writePng} from './harness.mjs';

const [folder, ondamere, sample, work] = process.argv.slice(2);
const kPhone = {width: 390, height: 844, deviceScaleFactor: 3};
const kMeter = [24, 528, 55, 544];
const kPreview = [26, 22, 526, 522];
const kFrequencyValue = [540, 134, 600, 152];
const kOk = [626, 518];

const checks = checker();
const check = checks.check;

// CSS pixels of the page for a dialog pixel, through the canvas's scale.
async function pagePoint(page, x, y) {
  return page.$eval('#dialog', (c, x, y, w) => {
    const r = c.getBoundingClientRect();
    const perPixel = r.width / w;
    return [r.left + (x + 0.5) * perPixel, r.top + (y + 0.5) * perPixel];
  }, x, y, 776);
}

async function tap(page, x, y) {
  await page.touchscreen.tap(...(await pagePoint(page, x, y)));
}

const browser = await openBrowser();
const served = await serve(folder, true);
try {
  const page = await emulate(await browser.newPage(), {...kPhone, isMobile: true, hasTouch: true});
  await page.goto(served.url);
  await page.evaluate(() => ondamere.ready);
  const picture = await samplePng(page, sample, work);
  const screen = `${kPhone.width * kPhone.deviceScaleFactor}x${kPhone.height * kPhone.deviceScaleFactor}`;

  let view;
  await check('the whole dialog is in view, without a warning, drawn as the native dialog', async () => {
    view = await settledView(page, async () => (await page.$('#file')).uploadFile(picture));
    assert.ok(view, 'no dialog');
    assert.deepEqual(page.boxes, [], 'a message box opened');
    const r = await page.$eval('#dialog', (c) => c.getBoundingClientRect().toJSON());
    assert.ok(r.left >= 0 && r.top >= 0 && r.right <= kPhone.width && r.bottom <= kPhone.height,
              `the dialog lies at ${JSON.stringify(r)}`);
    assert.ok(Math.abs(r.width / r.height - 776 / 546) < 0.01, `the dialog is ${r.width} x ${r.height}`);
    await page.screenshot({path: join(work, 'phone-dialog.png')});
    writeFileSync(join(work, 'dialog.script'), 'wait 60\nshot dialog\nkey escape\n');
    const run = native(ondamere, ['edit', '--script', join(work, 'dialog.script'), '--screen', screen, '--shots', work,
                                  picture, join(work, 'unused.png')], work, 'dialog-settings.bin');
    assert.equal(run.status, 10, run.stderr);
    writePng(join(work, 'phone-view.png'), view);
    assert.equal(differingPixels(view, readPng(join(work, 'dialog.png')), [kMeter]), 0);
  });

  let knob;
  await check('a finger drags a slider: the preview and the value change', async () => {
    knob = knobOf(view, 154, 540, 642);
    const after = await settledView(page, async () => {
      await page.touchscreen.touchStart(...(await pagePoint(page, knob, 154)));
      for (let dx = 4; dx <= 28; dx += 4) await page.touchscreen.touchMove(...(await pagePoint(page, knob + dx, 154)));
      await page.touchscreen.touchEnd();
    });
    assert.notEqual(region(after, kPreview), region(view, kPreview), 'the preview did not change');
    assert.notEqual(region(after, kFrequencyValue), region(view, kFrequencyValue), 'the value did not change');
    view = after;
  });

  await check('a double tap on the knob resets the slider as a double click does', async () => {
    const moved = knobOf(view, 154, 540, 642);
    const after = await settledView(page, async () => {
      const [x, y] = await pagePoint(page, moved, 154);
      await page.touchscreen.tap(x, y);
      await page.touchscreen.tap(x + 5, y + 3);  // a finger lands near, some dialog pixels away
    });
    await page.screenshot({path: join(work, 'phone-reset.png')});
    writePng(join(work, 'phone-reset-view.png'), after);
    writeFileSync(join(work, 'reset.script'), `wait 60\nmove ${knob} 154\ndouble left ${knob} 154\nwait 60\nshot reset\nkey escape\n`);
    const run = native(ondamere, ['edit', '--script', join(work, 'reset.script'), '--screen', screen, '--shots', work,
                                  picture, join(work, 'unused.png')], work, 'reset-settings.bin');
    assert.equal(run.status, 10, run.stderr);
    const reset = readPng(join(work, 'reset.png'));
    assert.equal(region(after, kFrequencyValue), region(reset, kFrequencyValue), 'not the default value');
    assert.equal(differingPixels(after, reset, [kMeter]), 0);
  });

  await check('a tap on OK applies: the result is shown', async () => {
    await nextState(page, 'done', () => tap(page, ...kOk));
    await page.waitForFunction(() => !document.getElementById('result-figure').hidden);
    assert.equal(await page.evaluate(() => ondamere.view()), null);
  });
} finally {
  await browser.close();
  served.server.close();
}
process.exit(checks.failures ? 1 : 0);
