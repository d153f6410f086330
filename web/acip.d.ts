// Types of the acip-convert ES module.

/** An output format, as `to` names it. */
export type FormatName = 'ltibetan-rtf' | 'text' | 'unicode-rtf' | 'html' | 'tei' | 'ewts' | 'acip';

/** An input format, as `from` names it. */
export type InputFormatName = 'acip' | 'ewts' | 'unicode';

export interface FormatInfo {
  /** As `to` names it. */
  name: FormatName;
  /** Of its default output names, with the dot: ".txt". */
  extension: string;
  description: string;
  /** Its documents are bytes, not UTF-8 text (RTF): `document` is a Uint8Array. */
  binary: boolean;
}

export interface InputFormatInfo {
  /** As `from` names it. */
  name: InputFormatName;
  description: string;
  /** Of its files, with the dots: [".ewts", ".wylie"]. */
  extensions: string[];
}

export interface Progress {
  /** A status text of the conversion. */
  text: string;
  /** Input bytes converted so far; -1 for a text that counts none. */
  done: number;
  /** Input bytes in all. */
  total: number;
}

export interface ConvertOptions {
  /** The output format, a name or an alias ("txt", "htm", "rtf", "xml"), any letter case. Default "text". */
  to?: FormatName | string;
  /**
   * The input format, any letter case. Default "acip"; "auto": EWTS for a name ending in .ewts or
   * .wylie, Unicode for UTF-8 holding Tibetan, else ACIP, as acip2rtf tells without --from.
   */
  from?: InputFormatName | 'auto' | string;
  /** false (default): none listed; true: the warnings; "all": the notes of doubtful spellings too. */
  warnings?: boolean | 'all';
  /** The input's name, as HTML's title and TEI's source name it. */
  name?: string;
  /** A TEI document's title; default: the name. */
  title?: string;
  /** Called with each status text, every 2000 input bytes or so. */
  onProgress?: (progress: Progress) => void;
}

/** One doubtful or illegal spot of the input. */
export interface Warning {
  /** Of the spot's first byte in the input's UTF-8. */
  offset: number;
  /** Of the spot, in input bytes. */
  length: number;
  /** From 1. */
  line: number;
  /** From 1, in bytes. */
  column: number;
  level: 'warning' | 'note';
  /** What is wrong: "digit inside a syllable". */
  what: string;
  /** The input's bytes the warning names (a digit's whole syllable), as UTF-8. */
  text: string;
}

export interface ConvertResult {
  /** A string for a text format, the bytes for a binary one (RTF). */
  document: string | Uint8Array;
  /** The document's bytes, whatever the format. */
  bytes: Uint8Array;
  /** The format's own name. */
  format: FormatName;
  /** The input format read. */
  from: InputFormatName;
  /** Of the format's output names: ".html". */
  extension: string;
  /** Empty unless options.warnings. */
  warnings: Warning[];
  /** The warnings given (notes only when asked for), listed or not. */
  warningCount: number;
  /** Table files not found (ltibetan-rtf); their clusters fall back to Latin. */
  missingTables: string[];
}

export interface Converter {
  formats: FormatInfo[];
  inputFormats: InputFormatInfo[];
  convert(input: string | Uint8Array | ArrayBuffer | ArrayBufferView, options?: ConvertOptions): ConvertResult;
}

/** Loads the WebAssembly module (once). */
export function load(): Promise<unknown>;
/** The formats, the default first. */
export function formats(): Promise<FormatInfo[]>;
/** The input formats, the default first. */
export function inputFormats(): Promise<InputFormatInfo[]>;
/** A converter whose convert() is synchronous. */
export function createConverter(): Promise<Converter>;
/** Converts input (a string, as UTF-8, or a file's bytes). Throws an Error for an unknown format. */
export function convert(
  input: string | Uint8Array | ArrayBuffer | ArrayBufferView,
  options?: ConvertOptions,
): Promise<ConvertResult>;
