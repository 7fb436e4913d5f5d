// SPDX-License-Identifier: MIT
// The page: a picture chosen or dropped, the dialog over it, the result beside the original.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const message = $('message');
  const progress = $('progress');
  let picture = null;  // {imageData, name}
  let downloadUrl = null;

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  function showOn(canvas, imageData) {
    canvas.width = imageData.width;
    canvas.height = imageData.height;
    canvas.getContext('2d').putImageData(imageData, 0, 0);
  }

  async function decode(file) {
    let bitmap;
    try {
      bitmap = await createImageBitmap(file, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    } catch (e) {
      throw new Error(`${file.name} is not a picture this browser can read`);
    }
    ondamere.checkSize(bitmap.width, bitmap.height);
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d', {colorSpace: 'srgb'});
    g.drawImage(bitmap, 0, 0);
    bitmap.close();
    return g.getImageData(0, 0, c.width, c.height);
  }

  async function edit() {
    $('result-figure').hidden = true;
    $('again').disabled = true;
    const result = await ondamere.edit(picture.imageData).catch((e) => {
      say(`Ondamere could not run: ${e.message}`);
      return null;
    });
    $('again').disabled = false;
    if (!result) return;  // Cancel: back to the picture
    showOn($('result'), result);
    $('result-figure').hidden = false;
    $('result').toBlob((blob) => {
      if (downloadUrl) URL.revokeObjectURL(downloadUrl);
      downloadUrl = URL.createObjectURL(blob);
      $('download').href = downloadUrl;
      $('download').download = `${picture.name.replace(/\.[^.]*$/, '')}-ondamere.png`;
    }, 'image/png');
  }

  async function open(file) {
    if (!file) return;
    let imageData;
    try {
      imageData = await decode(file);
    } catch (e) {
      say(e.message);  // the picture shown so far stays
      return;
    }
    say('');
    ondamere.close();
    picture = {imageData, name: file.name};
    showOn($('original'), imageData);
    $('pictures').hidden = false;
    edit();
  }

  ondamere.attach($('dialog'));
  ondamere.addEventListener('statechange', (e) => {
    const {state} = e.detail;
    if (state === 'ready') $('status').textContent = ondamere.threads > 1 ? `Ready (${ondamere.threads} threads)` : 'Ready';
    if (state === 'progress') {
      progress.hidden = false;
      progress.value = e.detail.total > 0 ? e.detail.done / e.detail.total : 0;
    }
    // A run that ended (or a dialog that opens) leaves no bar behind, whoever started it.
    if (['dialog', 'done', 'cancelled', 'error'].includes(state)) {
      progress.hidden = true;
      progress.value = 0;
    }
  });
  ondamere.ready.catch((e) => say(`Ondamere cannot start in this browser: ${e.message}`));

  $('file').addEventListener('change', (e) => open(e.target.files[0]));
  $('again').addEventListener('click', () => picture && edit());
  // A picture may be dropped anywhere on the page.
  const drop = $('drop');
  document.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
  document.addEventListener('dragleave', (e) => { if (!e.relatedTarget) drop.classList.remove('over'); });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    drop.classList.remove('over');
    open(e.dataTransfer.files[0]);
  });
})();
