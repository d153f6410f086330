// The page: live conversion of the text typed, whole files and folders, the
// warnings with their spots, all through the WebAssembly module in a worker.
'use strict';

// ---- The worker: the module and one job at a time ----

// Runs in the worker, made from this function's own text (a page opened from
// a file may start no worker from a script file, but may from a blob).
function acipWorker() {
  const ready = acipEngine()();
  // A progress message for each thousandth of the input at most.
  const kSteps = 1000;
  self.onmessage = async (event) => {
    const { id, bytes, requests } = event.data;
    let module;
    try {
      module = await ready;
    } catch (error) {
      self.postMessage({ id, error: `the converter did not load: ${error && error.message}`, broken: true });
      return;
    }
    const results = [];
    try {
      requests.forEach((request, i) => {
        let posted = -1;
        const progress = (text, count) => {
          if (count < 0) return;
          const step = Math.floor(((i + count / Math.max(bytes.length, 1)) / requests.length) * kSteps);
          if (step === posted) return;
          posted = step;
          self.postMessage({ id, progress: step / kSteps });
        };
        results.push(module.convertBytes(bytes, request, progress));
      });
    } catch (error) {
      // A trap (memory exhausted) leaves the module unusable: the page
      // starts another worker.
      const broken = error instanceof WebAssembly.RuntimeError;
      self.postMessage({ id, error: String(error && error.message ? error.message : error), broken });
      return;
    }
    self.postMessage({ id, results }, results.map((r) => r.document.buffer));
  };
}

// The conversions of the page: in a worker, so that the page answers while
// a large text converts, and a conversion can be cancelled; on the page's own
// thread where no worker can be had.
class Engine {
  constructor() {
    this.nextId = 1;
    this.jobs = new Map();
    this.source = URL.createObjectURL(new Blob(
        [`const acipEngine = ${acipEngine.toString()};\n(${acipWorker.toString()})();\n`],
        { type: 'text/javascript' }));
    // The formats: {formats, inputFormats}.
    this.formats = acipEngine()().then((module) => {
      this.local = module;
      return { formats: module.formats(), inputFormats: module.inputFormats() };
    });
    this.start();
  }

  start() {
    try {
      this.worker = new Worker(this.source);
    } catch (error) {
      this.worker = null;
      return;
    }
    this.worker.onmessage = (event) => {
      const { id, progress, error, broken, results } = event.data;
      const job = this.jobs.get(id);
      if (!job) return;
      if (progress !== undefined) {
        if (job.onProgress) job.onProgress(progress);
        return;
      }
      this.jobs.delete(id);
      if (error === undefined) {
        job.resolve(results);
        return;
      }
      job.reject(new Error(error));
      if (broken) this.restart(new Error(error));
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.restart(new Error(event.message || 'the converter stopped'));
    };
  }

  // Converts bytes once for each request ({to, warnings, name, title});
  // resolves to the module's results in the same order.
  run(bytes, requests, onProgress) {
    if (!this.worker) {
      return this.formats.then(() => requests.map((r) => this.local.convertBytes(bytes, r, undefined)));
    }
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.jobs.set(id, { resolve, reject, onProgress });
      this.worker.postMessage({ id, bytes, requests });
    });
  }

  // Stops every conversion under way: their promises reject with a Cancelled.
  cancel() {
    if (this.worker) this.restart(new Cancelled());
  }

  // A new worker; the jobs of the old one reject with error.
  restart(error) {
    this.worker.terminate();
    for (const job of this.jobs.values()) job.reject(error);
    this.jobs.clear();
    this.start();
  }
}

class Cancelled extends Error {
  constructor() {
    super('cancelled');
  }
}

// ---- A zip file of stored entries ----

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let crc = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// The zip of entries [{name, bytes}], each stored as it is, names in UTF-8;
// dated date.
function makeZip(entries, date) {
  const kMost = 0xffffffff;
  if (entries.length > 0xffff) throw new Error('too many files for one zip');
  const encoder = new TextEncoder();
  const dosTime = (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1);
  const dosDate = ((Math.max(date.getFullYear(), 1980) - 1980) << 9) | ((date.getMonth() + 1) << 5) |
                  date.getDate();
  const kUtf8Names = 0x0800;
  const parts = [];
  const central = [];
  let offset = 0;
  for (const entry of entries) {
    const name = encoder.encode(entry.name);
    const size = entry.bytes.length;
    if (size > kMost || offset > kMost) throw new Error('too large for a zip without zip64');
    const crc = crc32(entry.bytes);
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, 0x04034b50, true);
    local.setUint16(4, 20, true);
    local.setUint16(6, kUtf8Names, true);
    local.setUint16(8, 0, true);  // stored
    local.setUint16(10, dosTime, true);
    local.setUint16(12, dosDate, true);
    local.setUint32(14, crc, true);
    local.setUint32(18, size, true);
    local.setUint32(22, size, true);
    local.setUint16(26, name.length, true);
    local.setUint16(28, 0, true);
    const record = new DataView(new ArrayBuffer(46));
    record.setUint32(0, 0x02014b50, true);
    record.setUint16(4, 20, true);
    record.setUint16(6, 20, true);
    record.setUint16(8, kUtf8Names, true);
    record.setUint16(10, 0, true);
    record.setUint16(12, dosTime, true);
    record.setUint16(14, dosDate, true);
    record.setUint32(16, crc, true);
    record.setUint32(20, size, true);
    record.setUint32(24, size, true);
    record.setUint16(28, name.length, true);
    record.setUint32(42, offset, true);
    parts.push(new Uint8Array(local.buffer), name, entry.bytes);
    central.push(new Uint8Array(record.buffer), name);
    offset += 30 + name.length + size;
  }
  const centralSize = central.reduce((n, part) => n + part.length, 0);
  if (offset > kMost) throw new Error('too large for a zip without zip64');
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, entries.length, true);
  end.setUint16(10, entries.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, new Uint8Array(end.buffer)], { type: 'application/zip' });
}

// ---- Positions ----

// The UTF-16 index in text of each UTF-8 byte offset of offsets: that of the
// character the byte belongs to, text.length past its end.
function indexesOfOffsets(text, offsets) {
  const sorted = [...new Set(offsets)].sort((a, b) => a - b);
  const found = new Map();
  let bytes = 0;  // of the characters before index i
  let i = 0;
  for (const offset of sorted) {
    for (;;) {
      if (i >= text.length) break;
      const cp = text.codePointAt(i);
      const width = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
      if (offset < bytes + width) break;
      bytes += width;
      i += cp >= 0x10000 ? 2 : 1;
    }
    found.set(offset, i);
  }
  return found;
}

// ---- The page ----

const $ = (id) => document.getElementById(id);
const input = $('input');
const preview = $('preview');
const toSelect = $('to');
const nameField = $('name');
const notes = $('notes');
const documentView = $('document');
const warningList = $('warnings');
const warningCount = $('warning-count');
const status = $('status');
const progress = $('progress');
const cancelButton = $('cancel');
const fileList = $('files');
const engine = new Engine();
const encoder = new TextEncoder();
const utf8 = new TextDecoder('utf-8');
const latin1 = new TextDecoder('windows-1252');
// Inputs from this size on show their progress and can be cancelled.
const kLargeInput = 256 * 1024;
// Bytes of a document shown at most (the rest is downloaded: shaping
// megabytes of Tibetan would hold the page up for seconds).
const kMostShown = 256 * 1024;
// Warnings listed at most; the rest are counted.
const kMostListed = 2000;
// The input format the page finds from a text's name and first bytes.
const kFound = 'auto';
const kMimeTypes = {
  'ltibetan-rtf': 'application/rtf', 'unicode-rtf': 'application/rtf', html: 'text/html;charset=utf-8',
  tei: 'application/xml', text: 'text/plain;charset=utf-8', ewts: 'text/plain;charset=us-ascii',
  acip: 'text/plain;charset=us-ascii',
};

// The type a download of format is given.
function mimeType(format) {
  return kMimeTypes[format] || 'application/octet-stream';
}

let formats = [];
let inputFormats = [];
let current = null;  // the typed text's conversion: {text, format, bytes, warnings}
let live = null;     // the typed text's conversion under way
let again = false;   // the text changed while it ran
let results = [];    // the files converted: {name, outName, bytes, format}
let busy = 0;

function setBusy(delta) {
  busy += delta;
  document.body.dataset.busy = busy > 0 ? 'yes' : 'no';
}

function showProgress(on, fraction = 0) {
  progress.classList.toggle('hidden', !on);
  cancelButton.classList.toggle('hidden', !on);
  progress.value = fraction;
}

function formatInfo(name) {
  return formats.find((f) => f.name === name);
}

function request(to, warnings, name) {
  return { to, warnings, name, from: $('from').value };
}

// Converts the typed text into the preview, the document and the warnings;
// a text typed while it runs is converted once it is done.
function refresh() {
  if (formats.length === 0) return;
  if (live) {
    again = true;
    return;
  }
  const text = input.value;
  const format = toSelect.value;
  const bytes = encoder.encode(text);
  const warnings = notes.checked ? 'all' : true;
  const name = nameField.value || 'text.acp';
  const requests = [request(format, warnings, name)];
  if (format !== 'text') requests.push(request('text', false, name));
  const large = bytes.length >= kLargeInput;
  if (large) {
    showProgress(true);
    status.textContent = `Converting ${bytes.length} bytes…`;
  } else if (!busy) {
    status.textContent = '';
  }
  setBusy(1);
  live = engine.run(bytes, requests, large ? (f) => (progress.value = f) : undefined)
      .then(([chosen, unicode]) => {
        current = { text, format, name, bytes: chosen.document, warnings: chosen.warnings,
                    count: chosen.warningCount };
        $('found').textContent = $('from').value === kFound ? `read as ${chosen.from}` : '';
        show(preview, (unicode || chosen).document, utf8);
        show(documentView, chosen.document, formatInfo(format).binary ? latin1 : utf8);
        showWarnings(text, chosen.warnings, chosen.warningCount);
        $('download').disabled = false;
        if (large) status.textContent = `Converted ${bytes.length} bytes.`;
      })
      .catch((error) => {
        if (error instanceof Cancelled) {
          status.textContent = 'Cancelled.';
          again = false;
        } else {
          status.textContent = `Not converted: ${error.message}`;
        }
      })
      .finally(() => {
        live = null;
        setBusy(-1);
        if (busy === 0) showProgress(false);
        if (again) {
          again = false;
          refresh();
        }
      });
}

// Shows the document's bytes in view, only its start when it is long: the
// whole is downloaded.
function show(view, bytes, decoder) {
  if (bytes.length <= kMostShown) {
    view.textContent = decoder.decode(bytes);
    return;
  }
  view.textContent = decoder.decode(bytes.subarray(0, kMostShown)) +
                     `\n[… the first ${kMostShown} of ${bytes.length} bytes shown; Download gives all]`;
}

function showWarnings(text, warnings, count) {
  warningList.replaceChildren();
  warningCount.textContent = count > 0 ? `(${count})` : '(none)';
  const listed = warnings.slice(0, kMostListed);
  const at = indexesOfOffsets(text, listed.flatMap((w) => [w.offset, w.offset + w.length]));
  for (const w of listed) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = w.level;
    button.textContent = `${w.line}:${w.column}: ${w.level}: ${w.what} '${w.text}'`;
    button.addEventListener('click', () => select(at.get(w.offset), at.get(w.offset + w.length)));
    item.append(button);
    warningList.append(item);
  }
  if (warnings.length > listed.length) {
    const item = document.createElement('li');
    item.textContent = `… and ${warnings.length - listed.length} more`;
    warningList.append(item);
  }
}

// Selects input's text from start to end and shows it.
function select(start, end) {
  input.focus();
  input.setSelectionRange(start, end);
  // Scrolled to by putting the caret there alone first, as browsers scroll
  // a textarea to its caret but not always to a selection.
  const line = input.value.slice(0, start).split('\n').length - 1;
  const lineHeight = parseFloat(getComputedStyle(input).lineHeight) || 20;
  input.scrollTop = Math.max(0, line * lineHeight - input.clientHeight / 3);
}

function save(blob, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
}

function outputName(name, format) {
  return name + formatInfo(format).extension;
}

$('download').addEventListener('click', () => {
  if (!current) return;
  save(new Blob([current.bytes], { type: mimeType(current.format) }),
       outputName(current.name.split('/').pop(), current.format));
});

// ---- Files ----

// The files of a drop: each file given, and the texts of each folder
// (by their extensions) with their paths below it.
async function droppedFiles(dataTransfer) {
  const entries = [...dataTransfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry());
  if (entries.length === 0 || entries.some((e) => !e)) {
    return [...dataTransfer.files].map((file) => ({ file, name: file.name }));
  }
  const found = [];
  const walk = async (entry, path, inFolder) => {
    if (entry.isFile) {
      if (inFolder && !isText(entry.name)) return;
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      found.push({ file, name: path + entry.name });
      return;
    }
    const reader = entry.createReader();
    const children = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) break;
      children.push(...batch);
    }
    children.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    for (const child of children) {
      if (!child.name.startsWith('.')) await walk(child, `${path}${entry.name}/`, true);
    }
  };
  for (const entry of entries) await walk(entry, '', false);
  return found;
}

// Whether a file in a folder is a text of it: its name ends in an
// extension of the input format chosen (ACIP's when it is to be found), as
// acip2rtf takes a folder's texts.
function isText(name) {
  const from = $('from').value;
  const info = inputFormats.find((f) => f.name === from) || inputFormats[0];
  const lower = name.toLowerCase();
  return info.extensions.some((e) => lower.endsWith(e) && lower.length > e.length);
}

// Converts each of files ({file, name}) into the chosen format, one after
// the other, with one progress over all their bytes.
async function convertFiles(files) {
  if (files.length === 0) {
    status.textContent = 'No text to convert there.';
    return;
  }
  const format = toSelect.value;
  const total = files.reduce((n, f) => n + f.file.size, 0) || 1;
  let done = 0;
  results = [];
  fileList.replaceChildren();
  $('download-zip').disabled = true;
  $('download-each').disabled = true;
  setBusy(1);
  showProgress(true);
  let failed = 0;
  try {
    for (const { file, name } of files) {
      status.textContent = `Converting ${name}…`;
      const item = document.createElement('li');
      try {
        const bytes = new Uint8Array(await file.arrayBuffer());
        const [result] = await engine.run(bytes, [request(format, false, name)],
                                          (f) => (progress.value = (done + f * file.size) / total));
        const outName = outputName(name, format);
        results.push({ name, outName, bytes: result.document, format });
        const link = document.createElement('a');
        link.textContent = outName;
        link.href = URL.createObjectURL(new Blob([result.document], { type: mimeType(format) }));
        link.download = outName.split('/').pop();
        item.append(`${name} → `, link);
        if (result.warningCount > 0) item.append(` (${result.warningCount} warnings)`);
      } catch (error) {
        if (error instanceof Cancelled) throw error;
        failed++;
        item.className = 'failed';
        item.textContent = `${name}: ${error.message}`;
      }
      fileList.append(item);
      done += file.size;
      progress.value = done / total;
    }
    status.textContent = `${results.length} converted, ${failed} failed.`;
  } catch (error) {
    if (!(error instanceof Cancelled)) throw error;
    status.textContent = `Cancelled; ${results.length} converted.`;
  } finally {
    setBusy(-1);
    if (busy === 0) showProgress(false);
    $('download-zip').disabled = results.length === 0;
    $('download-each').disabled = results.length === 0;
  }
}

$('download-zip').addEventListener('click', () => {
  const used = new Set();
  const entries = results.map((r) => {
    let name = r.outName;
    for (let n = 2; used.has(name); n++) name = `${r.outName} (${n})`;
    used.add(name);
    return { name, bytes: r.bytes };
  });
  try {
    save(makeZip(entries, new Date()), `converted-${toSelect.value}.zip`);
  } catch (error) {
    status.textContent = error.message;
  }
});

$('download-each').addEventListener('click', async () => {
  for (const r of results) {
    save(new Blob([r.bytes], { type: mimeType(r.format) }), r.outName.split('/').pop());
    // Browsers let a page start several downloads only a little apart.
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
});

const drop = $('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', async (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  convertFiles(await droppedFiles(event.dataTransfer));
});
$('pick-files').addEventListener('change', (event) => {
  convertFiles([...event.target.files].map((file) => ({ file, name: file.name })));
});
$('pick-folder').addEventListener('change', (event) => {
  convertFiles([...event.target.files]
                   .filter((file) => isText(file.name))
                   .map((file) => ({ file, name: file.webkitRelativePath || file.name })));
});

cancelButton.addEventListener('click', () => engine.cancel());
input.addEventListener('input', refresh);
for (const control of [toSelect, notes, $('from')]) control.addEventListener('change', refresh);
nameField.addEventListener('change', refresh);

setBusy(1);
engine.formats.then((lists) => {
  formats = lists.formats;
  inputFormats = lists.inputFormats;
  const option = (select, value, text) => {
    const o = document.createElement('option');
    o.value = value;
    o.textContent = text;
    select.append(o);
  };
  for (const f of formats) option(toSelect, f.name, `${f.name}: ${f.description}`);
  toSelect.value = 'text';
  const fromSelect = $('from');
  option(fromSelect, kFound, 'found from the text');
  for (const f of inputFormats) option(fromSelect, f.name, `${f.name}: ${f.description}`);
  fromSelect.value = kFound;
  refresh();
}).catch((error) => {
  status.textContent = `The converter did not load: ${error.message}`;
}).finally(() => setBusy(-1));
