// Compiled, never run, against the package's types (tsc --noEmit): the calls
// the README shows type-check, and wrong ones do not.
import { convert, createConverter, formats, inputFormats } from 'acip-convert';
import type { ConvertResult, FormatInfo, InputFormatName, Warning } from 'acip-convert';

export async function uses(): Promise<string> {
  const result: ConvertResult = await convert('BKRA SHIS', { to: 'html', warnings: true, name: 'a.acp' });
  const first: Warning | undefined = result.warnings[0];
  const line: number = first ? first.line + first.column + first.offset + first.length : 0;
  const list: FormatInfo[] = await formats();
  const read: InputFormatName = (await convert('bkra shis', { from: 'auto', name: 'a.ewts' })).from;
  const extensions: string[] = (await inputFormats())[0].extensions;
  const converter = await createConverter();
  const bytes: Uint8Array = converter.convert(new Uint8Array([75, 65]), { to: 'ltibetan-rtf' }).bytes;
  await convert('KA', { warnings: 'all', onProgress: (p) => void (p.done / p.total) });
  // @ts-expect-error: warnings is a boolean or 'all'
  await convert('KA', { warnings: 'some' });
  // @ts-expect-error: the input is text or bytes
  await convert(42);
  return `${line} ${list.length} ${bytes.length} ${typeof result.document === 'string'} ${read} ${extensions}`;
}
