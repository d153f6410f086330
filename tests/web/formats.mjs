// The output formats as acip2rtf --help lists them: [{name, extension}], the
// default first, for the web tests to compare the module's list with and
// to go through.
import { execFileSync } from 'node:child_process';

export function nativeFormats(acip2rtf) {
  const help = execFileSync(acip2rtf, ['--help'], { encoding: 'utf8' }).split('\n');
  const start = help.findIndex((l) => /^\s*-t, --to FORMAT/.test(l));
  const formats = [];
  for (const line of help.slice(start + 1)) {
    const m = line.match(/^\s{8,}([a-z][a-z0-9-]*)\s+(\.[a-z.]+), /);
    if (!m) break;
    formats.push({ name: m[1], extension: m[2] });
  }
  return formats;
}
