// The converter as an ES module: ACIP in, a document of any format out, in
// Node.js or a browser, with nothing sent anywhere.
import acipEngine from './acip-engine.mjs';

let engine = null;

// The WebAssembly module, made once.
export function load() {
  if (engine === null) engine = acipEngine()();
  return engine;
}

const utf8 = new TextDecoder('utf-8');

// The formats, the default first: {name, extension, description, binary}.
export async function formats() {
  return (await load()).formats();
}

// The input formats, the default first: {name, description, extensions}.
export async function inputFormats() {
  return (await load()).inputFormats();
}

// A converter whose convert() is synchronous, once the module is loaded.
export async function createConverter() {
  const module = await load();
  const list = module.formats();
  return {
    formats: list,
    inputFormats: module.inputFormats(),
    convert(input, options = {}) {
      return convertWith(module, list, input, options);
    },
  };
}

// Converts input (a string, taken as UTF-8, or the bytes of a file), written
// in options.from ("acip" by default, "ewts", "unicode", or "auto" to tell
// by options.name and the first bytes), into the format options.to names
// (default "text").
export async function convert(input, options = {}) {
  const module = await load();
  return convertWith(module, module.formats(), input, options);
}

function convertWith(module, list, input, options) {
  const to = options.to ?? 'text';
  const warnings = options.warnings ?? false;
  const request = {
    to,
    from: options.from ?? 'acip',
    warnings: warnings === 'all' ? 'all' : Boolean(warnings),
    name: options.name ?? '',
    title: options.title ?? '',
  };
  const bytes =
    typeof input === 'string' ? new TextEncoder().encode(input) : toBytes(input);
  const progress = typeof options.onProgress === 'function'
    ? (text, count) => options.onProgress({ text, done: count, total: bytes.length })
    : undefined;
  const result = module.convertBytes(bytes, request, progress);
  const info = list.find((f) => f.name === result.format);
  return {
    document: info && info.binary ? result.document : utf8.decode(result.document),
    bytes: result.document,
    format: result.format,
    from: result.from,
    extension: info ? info.extension : '',
    warnings: result.warnings,
    warningCount: result.warningCount,
    missingTables: result.missingTables,
  };
}

function toBytes(input) {
  if (input instanceof Uint8Array) return input;
  if (input instanceof ArrayBuffer) return new Uint8Array(input);
  if (ArrayBuffer.isView(input)) {
    return new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
  }
  throw new TypeError('convert: the input is a string, an ArrayBuffer or a Uint8Array');
}
