// SPDX-License-Identifier: MIT
// window.ondamere: the module in this page, as a host runs it. Loads the WebAssembly core (the
// threaded one when the page is cross-origin isolated), gives it the page's canvas, input, clock
// and storage (Module.page), and offers presets(), apply(), edit() and state events.
'use strict';

(() => {
  const kSettingsPath = '/settings/settings.bin';
  const kStorageKey = 'ondamere.settings';
  const kMaxSide = 32767;  // what the host interface carries
  const kMaxPixels = 40e6;  // what the page's memory holds three copies of
  const kRecordSize = 64;

  const api = new EventTarget();
  const threaded = typeof SharedArrayBuffer !== 'undefined' && self.crossOriginIsolated === true;
  const threads = threaded ? Math.min(navigator.hardwareConcurrency || 1, 8) : 1;
  let core = null;
  let canvas = null;  // where the dialog is drawn; set by the page (attach)
  let lastView = null;  // the dialog as last drawn, one pixel a dialog pixel
  let queue = [];  // input events for the module: [kind, a, b, c, d]
  let wake = null;  // resolves the module's wait
  let running = Promise.resolve();  // one run at a time
  let abortRequested = false;
  let lastProgress = -1;
  let idleAnnounced = true;
  let storedSettings = localStorage.getItem(kStorageKey);

  function announce(state, detail = {}) {
    api.dispatchEvent(new CustomEvent('statechange', {detail: {state, ...detail}}));
  }

  // ---- settings: the store's file lives in the module's memory and is kept in localStorage

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function restoreSettings(FS) {
    FS.mkdir('/settings');
    if (!storedSettings) return;
    try {
      FS.writeFile(kSettingsPath, Uint8Array.from(atob(storedSettings), (c) => c.charCodeAt(0)));
    } catch (e) {
      console.warn('ondamere: the stored settings cannot be read; starting without them');
    }
  }

  function persistSettings() {
    let text = null;
    try {
      text = toBase64(core.FS.readFile(kSettingsPath));
    } catch (e) {
      text = null;  // no store yet
    }
    if (text === storedSettings) return;
    try {
      if (text === null) localStorage.removeItem(kStorageKey);
      else localStorage.setItem(kStorageKey, text);
      storedSettings = text;
    } catch (e) {
      console.warn('ondamere: the browser refused to store the settings:', e.message);
    }
  }

  // Another tab of the page stored its settings: this one reads them from now on, as two
  // programs share one store.
  window.addEventListener('storage', (e) => {
    if (e.key !== kStorageKey || !core || e.newValue === storedSettings) return;
    storedSettings = e.newValue;
    try {
      if (e.newValue === null) core.FS.unlink(kSettingsPath);
      else core.FS.writeFile(kSettingsPath, Uint8Array.from(atob(e.newValue), (c) => c.charCodeAt(0)));
    } catch (error) {
      console.warn('ondamere: the settings of another tab cannot be read:', error.message);
    }
  });

  // ---- what the module calls (src/platform/portable/web, web/host)

  function yieldNow() {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(0);
    });
  }

  const page = {
    wait(ms) {
      persistSettings();
      if (!idleAnnounced && lastView) {
        idleAnnounced = true;
        announce('idle');
      }
      if (queue.length) return Promise.resolve();
      return new Promise((resolve) => {
        const timer = ms >= 0 ? setTimeout(() => { wake = null; resolve(); }, ms) : null;
        wake = () => { if (timer) clearTimeout(timer); wake = null; resolve(); };
      });
    },
    yieldNow,
    takeEvent() { return queue.length ? queue.shift() : null; },
    show(rgba, width, height) {
      if (!rgba) {
        lastView = null;
        if (canvas) canvas.hidden = true;
        return;
      }
      const opening = !lastView;
      // A copy (the heap may be shared), into the last one's pixels when the size is the same:
      // api.view hands out copies of its own.
      if (opening || lastView.width !== width || lastView.height !== height) lastView = new ImageData(width, height);
      lastView.data.set(rgba);
      idleAnnounced = false;
      if (!canvas) return;
      draw();
      if (opening) {  // the keys go to the dialog, and the whole of it is in view
        canvas.focus({preventScroll: true});
        canvas.scrollIntoView({block: 'nearest', inline: 'nearest'});
      }
    },
    cursor(argb, width, height, hotX, hotY) {
      if (!canvas) return;
      if (!argb) {
        canvas.style.cursor = 'default';
        return;
      }
      const image = new ImageData(width, height);
      for (let i = 0; i < width * height; ++i) {
        const p = argb[i];
        image.data.set([(p >>> 16) & 255, (p >>> 8) & 255, p & 255, p >>> 24], 4 * i);
      }
      const c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      c.getContext('2d').putImageData(image, 0, 0);
      canvas.style.cursor = `url(${c.toDataURL()}) ${hotX} ${hotY}, pointer`;
    },
    messageBox(text, caption) {
      alert(`${caption}\n\n${text.trim()}`);
      return 1;
    },
    open(target) {
      const name = target.replace(/^.*[\\/]/, '');  // the help page lies beside this page
      window.open(new URL(name, location.href).href, '_blank');
      return true;
    },
    progress(done, total) {
      const part = total > 0 ? Math.floor((100 * done) / total) : 0;
      if (part === lastProgress) return;  // the module calls often: say each percent once
      lastProgress = part;
      announce('progress', {done, total});
    },
    aborts() { return abortRequested; },
    // The screen as the dialog measures it: the device pixels the page can scale the dialog onto
    // (a phone of 390 x 844 CSS pixels at 3 device pixels each has 1170 x 2532).
    screenWidth() { return Math.round(screen.width * (window.devicePixelRatio || 1)); },
    screenHeight() { return Math.round(screen.height * (window.devicePixelRatio || 1)); },
  };

  // ---- the dialog's canvas and input

  function scale() { return Math.max(1, Math.floor(window.devicePixelRatio || 1)); }

  // The CSS width the dialog may take: its place in the page (a phone's is narrower than the dialog).
  function room() {
    const place = canvas.parentElement;
    return place && place.clientWidth > 0 ? place.clientWidth : window.innerWidth;
  }

  function draw() {
    const s = scale();
    canvas.hidden = false;
    if (canvas.width !== lastView.width * s || canvas.height !== lastView.height * s) {
      canvas.width = lastView.width * s;
      canvas.height = lastView.height * s;
    }
    // Each dialog pixel is s x s device pixels, the canvas on whole device pixels: sharp on
    // high-density screens. Where the page is narrower, the canvas is scaled to its width.
    const dpr = window.devicePixelRatio || 1;
    const fit = Math.min(1, room() / (canvas.width / dpr));
    canvas.style.width = `${(canvas.width / dpr) * fit}px`;
    canvas.style.height = `${(canvas.height / dpr) * fit}px`;
    canvas.style.transform = '';
    const r = canvas.getBoundingClientRect();
    const shift = (v) => (Math.round(v * dpr) - v * dpr) / dpr;
    canvas.style.transform = `translate(${shift(r.left)}px, ${shift(r.top)}px)`;
    const g = canvas.getContext('2d');
    if (s === 1) {
      g.putImageData(lastView, 0, 0);
      return;
    }
    const one = new OffscreenCanvas(lastView.width, lastView.height);
    one.getContext('2d').putImageData(lastView, 0, 0);
    g.imageSmoothingEnabled = false;
    g.drawImage(one, 0, 0, canvas.width, canvas.height);
  }

  function post(event) {
    queue.push(event);
    if (wake) wake();
  }

  const kMouse = 1, kWheel = 2, kKey = 3, kText = 4, kClose = 5;
  const kButtonBits = [0x0001, 0x0010, 0x0002];  // left, middle, right as the event numbers them
  const kDownMessage = [0x0201, 0x0207, 0x0204];
  const kKeys = {
    Enter: 0x0D, Escape: 0x1B, Backspace: 0x08, Tab: 0x09, Delete: 0x2E, ArrowUp: 0x26, ArrowDown: 0x28,
    ArrowLeft: 0x25, ArrowRight: 0x27, Home: 0x24, End: 0x23, F1: 0x70, y: 0x59, Y: 0x59, z: 0x5A, Z: 0x5A,
  };
  let held = 0;

  function modifiers(e) { return (e.shiftKey ? 0x0004 : 0) | (e.ctrlKey ? 0x0008 : 0); }

  function dialogPoint(e) {
    const r = canvas.getBoundingClientRect();
    const perPixel = r.width / lastView.width;  // CSS pixels a dialog pixel
    return [Math.floor((e.clientX - r.left) / perPixel), Math.floor((e.clientY - r.top) / perPixel)];
  }

  function overCanvas(e) {
    const r = canvas.getBoundingClientRect();
    return e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom;
  }

  // A finger's second tap lands where its first did when it is as close as a finger can aim, so
  // that the dialog's double-click, a few dialog pixels wide, takes double taps.
  const kTapSlop = 12;  // CSS pixels
  let lastTap = null;  // {time, x, y, point}

  function pointOf(e) {
    if (e.pointerType !== 'touch') return dialogPoint(e);
    const near = lastTap && e.timeStamp - lastTap.time < 500 &&
                 Math.hypot(e.clientX - lastTap.x, e.clientY - lastTap.y) <= kTapSlop;
    const point = near ? lastTap.point : dialogPoint(e);
    lastTap = {time: e.timeStamp, x: e.clientX, y: e.clientY, point};
    return point;
  }

  // Mouse, pen and finger alike, as the mouse: a finger moves to where it lands, then presses; a
  // second finger is the browser's pinch to zoom (style.css lets it), which ends the first's press.
  function attachInput() {
    let last = [0, 0];
    canvas.addEventListener('pointerdown', (e) => {
      if (!lastView || kButtonBits[e.button] === undefined || !e.isPrimary) return;
      e.preventDefault();
      canvas.focus({preventScroll: true});
      canvas.setPointerCapture(e.pointerId);  // while a button is held the dialog sees every move
      last = pointOf(e);
      if (e.pointerType !== 'mouse') post([kMouse, 0x0200, ...last, held | modifiers(e)]);
      held |= kButtonBits[e.button];
      post([kMouse, kDownMessage[e.button], ...last, held | modifiers(e)]);
    });
    const release = (e, point) => {
      if (!lastView || !e.isPrimary || !(held & kButtonBits[e.button])) return;
      held &= ~kButtonBits[e.button];
      post([kMouse, kDownMessage[e.button] + 1, ...point, held | modifiers(e)]);
    };
    canvas.addEventListener('pointerup', (e) => release(e, dialogPoint(e)));
    canvas.addEventListener('pointercancel', (e) => {
      if (!lastView || !held) return;
      held = 0;  // the browser took the touch (a pinch): the press ends where it was
      post([kMouse, 0x0202, ...last, modifiers(e)]);
    });
    canvas.addEventListener('pointermove', (e) => {
      if (!lastView || !e.isPrimary || (!held && !overCanvas(e))) return;
      last = dialogPoint(e);
      post([kMouse, 0x0200, ...last, held | modifiers(e)]);
    });
    canvas.addEventListener('wheel', (e) => {
      if (!lastView) return;
      e.preventDefault();
      post([kWheel, e.deltaY < 0 ? 120 : -120, ...dialogPoint(e), held | modifiers(e)]);
    }, {passive: false});
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('keydown', (e) => {
      if (!lastView || e.altKey || e.metaKey) return;
      const key = kKeys[e.key];
      if (key) post([kKey, key, modifiers(e), 0, 0]);
      const printable = e.key.length === 1 && !e.ctrlKey && e.key.charCodeAt(0) < 256;
      if (printable) post([kText, e.key.charCodeAt(0), 0, 0, 0]);
      if (key || printable) e.preventDefault();
    });
  }

  // ---- pixels in and out of the module

  function channelsOf(imageData) {
    const d = imageData.data;
    for (let i = 3; i < d.length; i += 4) if (d[i] !== 255) return 4;
    return 3;  // opaque: an RGB picture, as a JPEG or an opaque PNG without alpha is read
  }

  function checkSize(width, height) {
    if (width < 1 || height < 1) throw new Error('the picture is empty');
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
      throw new Error(`the picture is ${width} x ${height} pixels, over the limit of ${kMaxSide} pixels a side ` +
                      `and ${kMaxPixels / 1e6} million pixels`);
  }

  function withBytes(bytes, f) {
    if (!bytes) return f(0);
    const at = core._malloc(bytes.length);
    core.HEAPU8.set(bytes, at);
    try {
      return f(at);
    } finally {
      core._free(at);
    }
  }

  function withText(text, f) {
    if (text === undefined || text === null) return f(0);
    const length = core.lengthBytesUTF8(text) + 1;
    const at = core._malloc(length);
    core.stringToUTF8(text, at, length);
    try {
      return f(at);
    } finally {
      core._free(at);
    }
  }

  function failure(code) {
    const error = new Error(core.UTF8ToString(core._ondamere_error()));
    error.code = code;
    return error;
  }

  // The record a setting stands for: {preset: name} or {record: 64 bytes}, and {set: "name=value,..."}.
  function chooseRecord(setting = {}) {
    const record = setting.record ? Uint8Array.from(setting.record) : null;
    if (record && record.length !== kRecordSize) throw new Error(`a record has ${kRecordSize} bytes`);
    const out = core._malloc(kRecordSize);
    try {
      const code = withText(setting.preset, (preset) => withBytes(record, (given) =>
        withText(setting.set || '', (set) => core._ondamere_choose(preset, given, set, out))));
      if (code !== 0) throw failure(code);
      return core.HEAPU8.slice(out, out + kRecordSize);
    } finally {
      core._free(out);
    }
  }

  // What the module is handed must be a picture of the size it says, before anything is copied.
  function checkImage(imageData) {
    const {width, height, data} = imageData ?? {};
    for (const [name, value] of [['width', width], ['height', height]])
      if (!Number.isInteger(value) || value < 1) throw new Error(`the picture's ${name} is ${value}, not a whole number of pixels above 0`);
    checkSize(width, height);
    const length = data?.length;
    if (length !== width * height * 4)
      throw new Error(`the picture's data holds ${length} bytes; ${width} x ${height} RGBA pixels take ${width * height * 4}`);
  }

  // The arguments of apply and edit, before anything runs: the same clear words as the sizes'.
  function checkPicture(imageData) {
    if (!imageData || typeof imageData !== 'object' || !('width' in imageData) || !('data' in imageData))
      throw new Error('the picture must be an ImageData (width, height and RGBA data)');
  }

  function checkSetting(setting) {
    if (setting === undefined || setting === null) return;
    if (typeof setting !== 'object' || Array.isArray(setting))
      throw new Error('a setting is an object: {preset: name} or {record: 64 bytes}, and {set: "name=value,..."}');
    for (const key of ['preset', 'set'])
      if (setting[key] !== undefined && typeof setting[key] !== 'string') throw new Error(`a setting's ${key} is a string`);
  }

  async function runModule(imageData, record, dialog) {
    checkImage(imageData);
    const channels = channelsOf(imageData);
    const {width, height} = imageData;
    const count = width * height;
    const pixels = core._malloc(count * channels);
    const recordAt = record ? core._malloc(kRecordSize) : 0;
    try {
      const heap = core.HEAPU8;
      const d = imageData.data;
      if (channels === 4) heap.set(d, pixels);
      else for (let i = 0, o = pixels; i < 4 * count; i += 4, o += 3) {
        heap[o] = d[i];
        heap[o + 1] = d[i + 1];
        heap[o + 2] = d[i + 2];
      }
      if (record) core.HEAPU8.set(record, recordAt);
      abortRequested = false;
      lastProgress = -1;
      const code = await core.ccall('ondamere_run', 'number', ['number', 'number', 'number', 'number', 'number', 'number'],
                                    [pixels, width, height, channels, recordAt, dialog ? 1 : 0], {async: true});
      persistSettings();
      if (code !== 0) throw failure(code);
      const result = core._ondamere_result();
      const out = new ImageData(width, height);
      const h = core.HEAPU8;  // the heap may have grown
      const o = out.data;
      if (channels === 4) o.set(h.subarray(result, result + count * 4));
      else for (let i = 0, r = result; i < 4 * count; i += 4, r += 3) {
        o[i] = h[r];
        o[i + 1] = h[r + 1];
        o[i + 2] = h[r + 2];
        o[i + 3] = 255;
      }
      return out;
    } finally {
      core._free(pixels);
      if (recordAt) core._free(recordAt);
    }
  }

  function exclusive(job) {
    const run = running.then(job, job);
    running = run.catch(() => {});
    return run;
  }

  // ---- the API

  api.threads = threads;
  api.ready = new Promise((resolve, reject) => {
    const script = document.createElement('script');
    const name = threaded ? 'ondamere-core-threads' : 'ondamere-core';
    script.src = `${name}.js`;
    script.onerror = () => reject(new Error(`${name}.js cannot be loaded`));
    script.onload = () => {
      createOndamereCore({
        page,
        poolSize: threads,
        preRun: [(m) => {
          m.ENV.ONDAMERE_SETTINGS = kSettingsPath;
          m.ENV.ONDAMERE_THREADS = String(threads);
          restoreSettings(m.FS);
        }],
      }).then((m) => {
        core = m;
        announce('ready', {threads});
        resolve(api);
      }, reject);
    };
    document.head.appendChild(script);
  });

  // The preset box's entries: {shown, name, builtIn, valid, record (Uint8Array)}.
  api.presets = async () => {
    await api.ready;
    const json = core._ondamere_presets();
    if (!json) throw failure(-1);
    return JSON.parse(core.UTF8ToString(json)).map((e) => ({
      ...e, record: Uint8Array.from(e.record.match(/../g), (h) => parseInt(h, 16)),
    }));
  };

  // The module's final pass over imageData with a setting, as `ondamere apply` runs it.
  api.apply = (setting, imageData) => exclusive(async () => {
    await api.ready;
    announce('applying');
    try {
      checkSetting(setting);
      checkPicture(imageData);
      const out = await runModule(imageData, chooseRecord(setting), false);
      announce('done');
      return out;
    } catch (e) {
      announce('error', {message: e.message});
      throw e;
    }
  });

  // The dialog over imageData (from "Last Used", or a setting); the filtered picture after OK,
  // null after Cancel.
  api.edit = (imageData, setting) => exclusive(async () => {
    await api.ready;
    checkSetting(setting);
    checkPicture(imageData);
    const record = setting ? chooseRecord(setting) : null;
    announce('dialog');
    try {
      const out = await runModule(imageData, record, true);
      announce('done');
      return out;
    } catch (e) {
      if (e.code === -128) {
        announce('cancelled');
        return null;
      }
      announce('error', {message: e.message});
      throw e;
    } finally {
      lastView = null;
      if (canvas) canvas.hidden = true;
    }
  });

  // The canvas the dialog is drawn into.
  api.attach = (element) => {
    canvas = element;
    canvas.tabIndex = 0;
    attachInput();
    if (lastView) draw();
  };
  // The dialog as last drawn (one pixel a dialog pixel), or null when it is closed.
  api.view = () => (lastView ? new ImageData(new Uint8ClampedArray(lastView.data), lastView.width, lastView.height) : null);
  // Closes an open dialog as Cancel does.
  api.close = () => { if (lastView) post([kClose, 0, 0, 0, 0]); };
  // Stops a running final pass; its promise rejects.
  api.abort = () => { abortRequested = true; };
  api.checkSize = checkSize;

  window.ondamere = api;
  window.addEventListener('resize', () => { if (canvas && lastView) draw(); });
})();
