// The npm package in Node.js: every format byte for byte as acip2rtf writes
// it, the warnings as it lists them, and the package as npm packs it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { nativeFormats } from './formats.mjs';

const packageDir = process.env.ACIP_WEB_PACKAGE;
const acip2rtf = process.env.ACIP2RTF;
const examples = process.env.ACIP_EXAMPLES;
assert.ok(packageDir && acip2rtf && examples, 'ACIP_WEB_PACKAGE, ACIP2RTF and ACIP_EXAMPLES are set');
const acip = await import(pathToFileURL(join(packageDir, 'acip.mjs')).href);
const formatNames = (await acip.formats()).map((f) => f.name);

function scratch(t) {
  const dir = mkdtempSync(join(tmpdir(), 'acip-web-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// acip2rtf's document of dir/name in format, with its options extra.
function native(dir, name, format, ...extra) {
  const out = join(dir, `${name}.out`);
  execFileSync(acip2rtf, ['-q', '-T', examples, '-t', format, '-o', out, ...extra, name],
               { cwd: dir, stdio: 'ignore' });
  return readFileSync(out);
}

test('every format equals the command line, from a string and from bytes', async (t) => {
  const dir = scratch(t);
  copyFileSync(join(examples, 'lama.acp'), join(dir, 'lama.acp'));
  // A byte that is no UTF-8, and a cluster no table holds.
  const odd = Buffer.from("KA \xFF KHA NGG'A BCVA\n", 'latin1');
  writeFileSync(join(dir, 'odd.acp'), odd);
  const lama = readFileSync(join(dir, 'lama.acp'));
  const listed = nativeFormats(acip2rtf);
  assert.ok(listed.length >= 6, 'acip2rtf --help lists the formats');
  assert.deepEqual((await acip.formats()).map((f) => ({ name: f.name, extension: f.extension })), listed);
  for (const to of formatNames) {
    const expected = native(dir, 'lama.acp', to);
    const fromString = await acip.convert(lama.toString('latin1'), { to, name: 'lama.acp' });
    assert.ok(Buffer.from(fromString.bytes).equals(expected), `${to} from a string`);
    const fromBytes = await acip.convert(new Uint8Array(odd), { to, name: 'odd.acp' });
    assert.ok(Buffer.from(fromBytes.bytes).equals(native(dir, 'odd.acp', to)), `${to} from bytes`);
    assert.equal(fromBytes.format, to);
    if (typeof fromString.document === 'string') {
      assert.equal(fromString.document, expected.toString('utf8'), `${to} as a string`);
    }
  }
});

test('EWTS and Unicode in, told or found, read as the command line reads them', async (t) => {
  const dir = scratch(t);
  const lama = readFileSync(join(examples, 'lama.acp'));
  // The texts in the other input formats: the example's EWTS and Unicode.
  const texts = {
    'lama.ewts': [(await acip.convert(lama, { to: 'ewts' })).bytes, 'ewts'],
    'lama.txt': [(await acip.convert(lama, { to: 'text' })).bytes, 'unicode'],
  };
  assert.deepEqual((await acip.inputFormats()).map((f) => f.name), ['acip', 'ewts', 'unicode']);
  for (const [name, [bytes, from]] of Object.entries(texts)) {
    writeFileSync(join(dir, name), bytes);
    for (const to of formatNames) {
      const told = await acip.convert(bytes, { to, from, name });
      assert.equal(told.from, from);
      assert.ok(Buffer.from(told.bytes).equals(native(dir, name, to, '-f', from)), `${name} ${to}`);
      const found = await acip.convert(bytes, { to, from: 'auto', name });
      assert.equal(found.from, from, `${name} found`);
      assert.ok(Buffer.from(found.bytes).equals(native(dir, name, to)), `${name} ${to} found`);
    }
  }
  await assert.rejects(acip.convert('KA', { from: 'wylie-ish' }), /unknown input format: wylie-ish/);
});

test('the warnings are the command line\'s, spot for spot', async (t) => {
  const dir = scratch(t);
  const text = "BKRA SHIS BDE LEGS/ KA1A\r\nNGG'A BCVA (KA\n";
  writeFileSync(join(dir, 'w.acp'), text);
  for (const [to, warnings, flag] of [['text', 'all', '--warn=all'], ['html', true, '-W'],
                                      ['ltibetan-rtf', true, '-W']]) {
    const run = spawnSync(acip2rtf, ['-q', flag, '-T', examples, '-t', to, '-o', join(dir, 'w.out'),
                                     'w.acp'], { cwd: dir, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const stderr = run.stderr;
    const expected = stderr.split('\n').filter((l) => l.startsWith('w.acp:'));
    assert.ok(expected.length >= 2, `acip2rtf lists warnings for ${to}`);
    const result = await acip.convert(text, { to, warnings, name: 'w.acp' });
    const listed = result.warnings.map(
      (w) => `w.acp:${w.line}:${w.column}: ${w.level}: ${w.what} '${w.text}'`);
    assert.deepEqual(listed, expected, to);
    assert.equal(result.warningCount, result.warnings.length);
    for (const w of result.warnings) {
      assert.ok(w.offset >= 0 && w.offset + w.length <= Buffer.byteLength(text), 'the spot is inside');
    }
    const quiet = await acip.convert(text, { to, name: 'w.acp' });
    assert.deepEqual(quiet.warnings, []);
    assert.equal(quiet.warningCount, result.warnings.filter((w) => w.level === 'warning').length,
                 'counted, not listed');
    assert.ok(Buffer.from(quiet.bytes).equals(Buffer.from(result.bytes)), 'warnings change no byte');
  }
});

test('progress is reported and bad options are refused', async () => {
  const long = 'BKRA SHIS BDE LEGS, '.repeat(1000);
  const seen = [];
  await acip.convert(long, { to: 'text', onProgress: (p) => seen.push(p) });
  const counts = seen.filter((p) => p.done >= 0).map((p) => p.done);
  assert.ok(counts.length >= 5, 'a count every few thousand bytes');
  assert.ok(counts.every((c, i) => i === 0 || c >= counts[i - 1]), 'counts grow');
  assert.ok(seen.every((p) => p.total === long.length));
  await assert.rejects(acip.convert('KA', { to: 'pdf' }), /unknown output format: pdf/);
  await assert.rejects(acip.convert(42, { to: 'text' }), TypeError);
  const converter = await acip.createConverter();
  assert.equal(converter.convert('KA', { to: 'TXT' }).document,
               (await acip.convert('KA', { to: 'text' })).document, 'an alias in any case');
});

const here = dirname(fileURLToPath(import.meta.url));
const tsc = join(here, 'node_modules/typescript/bin/tsc');

test('npm pack makes a package that installs, converts and type-checks', (t) => {
  const dir = scratch(t);
  const packed = JSON.parse(execFileSync('npm', ['pack', '--json', '--pack-destination', dir],
                                         { cwd: packageDir, encoding: 'utf8' }));
  const files = packed[0].files.map((f) => f.path).sort();
  assert.deepEqual(files, ['LICENSE', 'README.md', 'acip-engine.mjs', 'acip.d.ts', 'acip.mjs', 'package.json']);
  const app = join(dir, 'app');
  execFileSync('mkdir', [app]);
  writeFileSync(join(app, 'package.json'), '{"name": "app", "version": "1.0.0", "private": true}');
  execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', join(dir, packed[0].filename)],
               { cwd: app, stdio: 'ignore' });
  writeFileSync(join(app, 'use.mjs'),
                "import { convert } from 'acip-convert';\n" +
                "process.stdout.write((await convert(process.argv[2], { to: 'ewts' })).document);\n");
  const ewts = execFileSync('node', ['use.mjs', "BKRA SHIS"], { cwd: app, encoding: 'utf8' });
  writeFileSync(join(dir, 'in.acp'), 'BKRA SHIS');
  assert.equal(ewts, native(dir, 'in.acp', 'ewts').toString('utf8'));
  if (!existsSync(tsc)) {
    t.skip('no TypeScript compiler in tests/web/node_modules (scripts/install-deps.sh installs it)');
    return;
  }
  for (const f of ['types_check.ts', 'tsconfig.json']) copyFileSync(join(here, f), join(app, f));
  const checked = spawnSync(process.execPath, [tsc, '-p', app], { encoding: 'utf8' });
  assert.equal(checked.status, 0, checked.stdout + checked.stderr);
});
