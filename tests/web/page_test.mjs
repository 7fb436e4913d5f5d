// SPDX-License-Identifier: MIT
// The browser page in Debian's Chromium against the native command: the dialog's pixels, a slider
// drag, OK's PNG, window.ondamere.apply over the built-in presets and its refusal of a picture not
// of its size, a file that is not a picture or is too large, a user preset kept over a reload, and the settings shared by two tabs.
// Usage: node page_test.mjs PAGE_FOLDER ONDAMERE_COMMAND SAMPLE WORK_FOLDER
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {checker, click, differingPixels, knobOf, native, nextState, openBrowser, openPage, readPng, region, samplePng, serve,
        settledView, writePng} from './harness.mjs';

const [folder, ondamere, sample, work] = process.argv.slice(2);
const kMeter = [24, 528, 55, 544];  // the drawing time in milliseconds: the clocks differ
const kPreview = [26, 22, 526, 522];
const kFrequencyValue = [540, 134, 600, 152];  // the "Wave-I Frequency" value above its slider
const kOk = [626, 518];

const checks = checker();
const check = checks.check;

async function upload(page, path) {
  const input = await page.$('#file');
  await input.uploadFile(path);
}

const browser = await openBrowser();
const isolated = await serve(folder, true);
const plain = await serve(folder, false);
try {
  const page = await openPage(browser, isolated.url);
  const picture = await samplePng(page, sample, work);
  const nativeDialog = join(work, 'shots');
  writeFileSync(join(work, 'dialog.script'), 'wait 60\nshot dialog\nkey escape\n');

  let view;
  await check('the dialog is drawn as the native headless dialog draws it', async () => {
    view = await settledView(page, () => upload(page, picture));
    assert.ok(view, 'no dialog');
    const run = native(ondamere, ['edit', '--script', join(work, 'dialog.script'), '--shots', nativeDialog, picture,
                                  join(work, 'unused.png')], work, 'dialog-settings.bin');
    assert.equal(run.status, 10, run.stderr);  // cancelled
    writePng(join(work, 'page-dialog.png'), view);
    assert.equal(differingPixels(view, readPng(join(nativeDialog, 'dialog.png')), [kMeter]), 0);
  });

  await check('a slider drag changes the preview and the value', async () => {
    const knob = knobOf(view, 154, 540, 642);
    const after = await settledView(page, async () => {
      const [x, y] = await page.$eval('#dialog', (c) => [c.getBoundingClientRect().left, c.getBoundingClientRect().top]);
      await page.mouse.move(x + knob + 0.5, y + 154.5);
      await page.mouse.down();
      for (let dx = 4; dx <= 28; dx += 4) await page.mouse.move(x + knob + dx + 0.5, y + 154.5);
      await page.mouse.up();
    });
    assert.notEqual(region(after, kPreview), region(view, kPreview), 'the preview did not change');
    assert.notEqual(region(after, kFrequencyValue), region(view, kFrequencyValue), 'the value did not change');
  });

  await check("OK's PNG has the pixels of `ondamere apply` with the setting the dialog kept", async () => {
    await nextState(page, 'done', () => click(page, ...kOk));
    await page.waitForFunction(() => document.getElementById('download').href.startsWith('blob:'));
    const png = await page.evaluate(async () => {
      const bytes = new Uint8Array(await (await fetch(document.getElementById('download').href)).arrayBuffer());
      return Array.from(bytes);
    });
    writeFileSync(join(work, 'page-ok.png'), Buffer.from(png));
    const lastUsed = (await page.evaluate(async () => (await ondamere.presets()).map((p) => ({...p, record: Array.from(p.record)}))))
      .find((p) => p.name === 'Last Used');
    assert.ok(lastUsed, 'no "Last Used" after OK');
    writeFileSync(join(work, 'last-used.bin'), Buffer.from(lastUsed.record));
    const run = native(ondamere, ['apply', '--record', join(work, 'last-used.bin'), picture, join(work, 'native-ok.png')], work);
    assert.equal(run.status, 0, run.stderr);
    assert.equal(differingPixels(readPng(join(work, 'page-ok.png')), readPng(join(work, 'native-ok.png'))), 0);
  });

  await check('after an apply() from the API, Edit again opens the dialog with the keys and without a progress bar', async () => {
    await page.evaluate(() => ondamere.apply({preset: 'Pond'}, new ImageData(400, 300)));
    assert.equal(await page.$eval('#progress', (p) => p.hidden), true, 'the bar stayed after apply');
    await settledView(page, () => page.click('#again'));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'dialog');
    assert.equal(await page.$eval('#progress', (p) => p.hidden), true, 'the bar is under the dialog');
    await nextState(page, 'cancelled', () => page.keyboard.press('Escape'));
  });

  await check('apply and edit refuse bad arguments with clear errors, and run no dialog', async () => {
    const cases = [
      ['apply({}, null)', /^Error: the picture must be an ImageData/],
      ['apply({preset: "Pond"}, "picture")', /^Error: the picture must be an ImageData/],
      ['apply("Pond", new ImageData(8, 8))', /^Error: a setting is an object/],
      ['apply({preset: 7}, new ImageData(8, 8))', /^Error: a setting's preset is a string/],
      ['apply({set: ["wave1Decay=20"]}, new ImageData(8, 8))', /^Error: a setting's set is a string/],
      ['edit(null)', /^Error: the picture must be an ImageData/],
      ['edit(new ImageData(8, 8), [1, 2])', /^Error: a setting is an object/],
    ];
    for (const [call, message] of cases) {
      const outcome = await page.evaluate((call) => new Function(`return ondamere.${call}`)().then(
        () => 'resolved', (e) => `${e.constructor.name}: ${e.message}`), call);
      assert.match(outcome, message, call);
      assert.equal(await page.evaluate(() => ondamere.view()), null, call);
    }
  });

  for (const [name, url] of [['isolated, threads', isolated.url], ['not isolated, one thread', plain.url]]) {
    await check(`window.ondamere.apply over the built-in presets equals the native command (${name})`, async () => {
      const p = await openPage(browser, url);
      const source = readPng(picture);
      const presets = (await p.evaluate(async () => (await ondamere.presets()).filter((e) => e.builtIn).map((e) => e.name)));
      assert.equal(presets.length, 7);
      const differing = {};
      for (const preset of presets) {
        const out = await p.evaluate(async (preset, s) => {
          const d = await ondamere.apply({preset}, new ImageData(new Uint8ClampedArray(s.data), s.width, s.height));
          return {width: d.width, height: d.height, data: Array.from(d.data)};
        }, preset, source);
        const file = join(work, `native-${preset.replace(/ /g, '_')}.png`);
        const run = native(ondamere, ['apply', '--preset', preset, picture, file], work);
        assert.equal(run.status, 0, run.stderr);
        const count = differingPixels(out, readPng(file));
        if (count) differing[preset] = count;
      }
      await p.close();
      assert.deepEqual(differing, {}, 'differing pixels by preset');
    });
  }

  await check('window.ondamere.apply refuses a picture that is not of the size it says, before any copy', async () => {
    const p = await openPage(browser, plain.url);
    const cases = [
      [{width: 1000, height: 1000, length: 4}, /data holds 4 bytes; 1000 x 1000 RGBA pixels take 4000000/],
      [{width: 2, height: 2, length: 12}, /data holds 12 bytes; 2 x 2 RGBA pixels take 16/],
      [{width: 'NaN', height: 2, length: 16}, /width is NaN, not a whole number/],
      [{width: 2, height: 1.5, length: 12}, /height is 1.5, not a whole number/],
      [{width: -2, height: -2, length: 16}, /width is -2, not a whole number/],
      [{width: 2, height: 0, length: 0}, /height is 0, not a whole number/],
    ];
    for (const [picture, message] of cases) {
      const answer = await p.evaluate((c) => ondamere.apply({preset: 'Pond'},
        {width: Number(c.width), height: c.height, data: new Uint8ClampedArray(c.length)})
        .then(() => 'applied', (e) => e.message),
      picture);
      assert.match(answer, message, JSON.stringify(picture));
    }
    await p.close();
  });

  const tooWide = join(work, 'too-wide.png');
  writePng(tooWide, {width: 32768, height: 1, data: new Array(32768 * 4).fill(255)});
  writeFileSync(join(work, 'notes.txt'), 'not a picture\n');
  for (const [file, message] of [['notes.txt', /notes\.txt is not a picture/], ['too-wide.png', /32768 x 1 pixels, over the limit/]]) {
    await check(`${file}: the page shows the message and changes nothing`, async () => {
      const before = await page.$eval('#original', (c) => c.toDataURL());
      const presetsBefore = await page.evaluate(async () => (await ondamere.presets()).length);
      await page.evaluate(() => { document.getElementById('message').hidden = true; });
      await upload(page, join(work, file));
      await page.waitForFunction(() => !document.getElementById('message').hidden);
      assert.match(await page.$eval('#message', (m) => m.textContent), message);
      assert.equal(await page.$eval('#original', (c) => c.toDataURL()), before);
      assert.equal(await page.evaluate(() => ondamere.view()), null);
      assert.equal(await page.evaluate(async () => (await ondamere.presets()).length), presetsBefore);
    });
  }

  await check('a user preset saved in the page is there after a reload', async () => {
    await settledView(page, () => upload(page, picture));
    await click(page, 650, 477);  // the preset box opens upwards
    await nextState(page, 'idle', () => click(page, 620, 463));  // its last entry: the preset-name dialog
    await page.keyboard.press('End');
    for (let i = 0; i < 30; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('Ripplet');
    await nextState(page, 'idle', () => click(page, 459, 296));  // Save
    await nextState(page, 'cancelled', () => page.keyboard.press('Escape'));
    await page.reload();
    await page.evaluate(() => ondamere.ready);
    const names = await page.evaluate(async () => (await ondamere.presets()).map((e) => e.shown));
    assert.ok(names.some((n) => n.endsWith('Ripplet')), `not in ${JSON.stringify(names)}`);
  });
  await check('what one tab stores, another reads', async () => {
    const [a, b] = [await openPage(browser, plain.url), await openPage(browser, plain.url)];
    await a.evaluate(() => ondamere.apply({preset: 'Whirlpool'}, new ImageData(8, 8)));
    await new Promise((r) => setTimeout(r, 200));  // the storage event
    const records = await b.evaluate(async () => {
      const all = await ondamere.presets();
      const hex = (name) => Array.from(all.find((e) => e.name === name).record).join();
      return [hex('Last Used'), hex('Whirlpool')];
    });
    assert.equal(records[0], records[1]);
    await a.close();
    await b.close();
  });
} finally {
  await browser.close();
  isolated.server.close();
  plain.server.close();
}
process.exit(checks.failures ? 1 : 0);
