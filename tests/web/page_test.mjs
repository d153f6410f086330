// The page in headless Chromium, opened from its file: what it shows and
// what it downloads equal acip2rtf's documents byte for byte, dropped files
// come back converted (one by one and zipped), a warning's click selects its
// spot, and a large text can be cancelled.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { nativeFormats } from './formats.mjs';

const pageDir = process.env.ACIP_WEB_PAGE;
const acip2rtf = process.env.ACIP2RTF;
const examples = process.env.ACIP_EXAMPLES;
const screenshot = process.env.ACIP_WEB_SCREENSHOT;
assert.ok(pageDir && acip2rtf && examples, 'ACIP_WEB_PAGE, ACIP2RTF and ACIP_EXAMPLES are set');

const formats = nativeFormats(acip2rtf);
// Flags that keep a headless Chromium off the network and out of the way.
const kFlags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];

let dir;
let context;
let page;

function findChromium() {
  if (process.env.ACIP_CHROMIUM) return process.env.ACIP_CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'],
                          { encoding: 'utf8' });
  assert.equal(found.status, 0, 'chromium is on PATH (or ACIP_CHROMIUM names it)');
  return found.stdout.trim();
}

// acip2rtf's document of text, saved as dir/name, in format, with its
// options extra.
function native(name, text, format, ...extra) {
  writeFileSync(join(dir, name), text);
  const out = join(dir, `${name}.expected`);
  execFileSync(acip2rtf, ['-q', '-T', examples, '-t', format, '-o', out, ...extra, name],
               { cwd: dir, stdio: 'ignore' });
  return readFileSync(out);
}

// Waits until no conversion is under way.
async function settled() {
  await page.waitForSelector('body[data-busy=no]');
}

async function downloadOf(click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  const path = join(dir, `download-${Date.now()}-${Math.random()}`);
  await download.saveAs(path);
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'acip-page-'));
  context = await chromium.launchPersistentContext(join(dir, 'profile'), {
    executablePath: findChromium(), headless: true, args: kFlags, acceptDownloads: true,
    viewport: { width: 1280, height: 900 },
  });
  // Every wait is for an event, as long as it takes on a busy machine: the
  // test's own time limit is ctest's.
  context.setDefaultTimeout(0);
  page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(join(pageDir, 'index.html')).href);
  await settled();
  assert.deepEqual(errors, []);
  assert.ok(await page.evaluate(() => engine.worker !== null), 'the page converts in a worker');
});

after(async () => {
  await context?.close();
  rmSync(dir, { recursive: true, force: true });
});

test('typed text: the Unicode shown and every format downloaded are acip2rtf\'s', async () => {
  const input = page.locator('#input');
  await input.fill('');
  await input.pressSequentially("SANGS RGYAS CHOS DANG TSOGS KYI MCHOG RNAMS LA/ KA1A NGG'A,");
  await settled();
  // Then a whole text at once, as pasted.
  const lama = readFileSync(join(examples, 'lama.acp'), 'latin1');
  await input.fill(lama);
  await settled();
  const text = await input.inputValue();
  assert.ok(text.length > 1000);
  const unicode = native('text.acp', text, 'text').toString('utf8');
  assert.equal(await page.locator('#preview').textContent(), unicode);
  assert.ok(formats.length >= 6, 'acip2rtf --help lists the formats');
  for (const format of formats) {
    await page.selectOption('#to', format.name);
    await settled();
    assert.equal(await page.locator('#preview').textContent(), unicode, format.name);
    const { name, bytes } = await downloadOf(() => page.click('#download'));
    assert.equal(name, `text.acp${format.extension}`);
    assert.ok(bytes.equals(native('text.acp', text, format.name)), `${format.name} byte for byte`);
  }
});

test('EWTS and Unicode typed, told or found, read as the command line reads them', async () => {
  const input = page.locator('#input');
  await page.selectOption('#to', 'text');
  await page.selectOption('#from', 'ewts');
  const ewts = "bla ma dang dkon mchog gsum la phyag 'tshal lo/";
  await input.fill(ewts);
  await settled();
  assert.equal(await page.locator('#preview').textContent(),
               native('typed.ewts', ewts, 'text', '-f', 'ewts').toString());
  assert.equal(await page.locator('#found').textContent(), '');
  // Unicode found from the text, written back as ACIP.
  await page.selectOption('#from', 'auto');
  await page.selectOption('#to', 'acip');
  const unicode = native('typed.ewts', ewts, 'text', '-f', 'ewts').toString();
  await input.fill(unicode);
  await settled();
  assert.equal(await page.locator('#found').textContent(), 'read as unicode');
  assert.equal(await page.locator('#document').textContent(), native('text.acp', unicode, 'acip').toString());
});

test('a warning\'s click selects its spot, past characters of several bytes', async () => {
  await page.selectOption('#to', 'text');
  // Read as ACIP, whatever the Tibetan in its comments.
  await page.selectOption('#from', 'acip');
  // Before the spots: Unicode Tibetan (three bytes a letter) and a character
  // outside the BMP (four bytes, two UTF-16 units) in comments.
  const text = "[\u0F40\u0F41 \u{1D11E}] KA KHA\n[\u0F42] BKRA SHIS KA1A/ DE\nGA NGA (LA";
  await page.locator('#input').fill(text);
  await settled();
  writeFileSync(join(dir, 'w.acp'), text);
  const listed = spawnSync(acip2rtf, ['-q', '-W', '-f', 'acip', '-t', 'text', '-o', join(dir, 'w.out'),
                                      'w.acp'],
                           { cwd: dir, encoding: 'utf8' });
  const expected = listed.stderr.split('\n').filter((l) => l.startsWith('w.acp:'));
  assert.ok(expected.length >= 3, listed.stderr);
  // acip2rtf writes the bytes of a spot that are not ASCII as \xNN, the
  // page as the characters they are.
  const unescape = (s) => Buffer.from(s.replace(/\\x([0-9A-F]{2})/g, (_, h) => String.fromCharCode(
      parseInt(h, 16))), 'latin1').toString('utf8');
  const buttons = page.locator('#warnings button');
  assert.deepEqual(await buttons.allTextContents(),
                   expected.map((l) => unescape(l.slice('w.acp:'.length))));
  const lines = Buffer.from(text).toString('latin1').split('\n');
  for (let k = 0; k < expected.length; k++) {
    const [, line, column] = expected[k].match(/^w\.acp:(\d+):(\d+):/).map(Number);
    let offset = column - 1;
    for (let l = 0; l < line - 1; l++) offset += lines[l].length + 1;
    const start = Buffer.from(text).subarray(0, offset).toString('utf8').length;
    await buttons.nth(k).click();
    const selection = await page.evaluate(() => {
      const input = document.getElementById('input');
      return { focused: document.activeElement === input, start: input.selectionStart,
               end: input.selectionEnd, text: input.value.slice(input.selectionStart, input.selectionEnd) };
    });
    assert.ok(selection.focused, 'the input has the focus');
    assert.equal(selection.start, start, expected[k]);
    assert.ok(selection.end > selection.start, expected[k]);
    const quoted = unescape(expected[k].match(/'(.*)'$/)[1]);
    assert.ok(quoted.includes(selection.text), `${selection.text} in ${quoted}`);
  }
});

test('dropped files come back converted, one by one and in a zip', async () => {
  await page.selectOption('#from', 'auto');
  await page.selectOption('#to', 'html');
  await settled();
  const files = { 'a.acp': 'BKRA SHIS BDE LEGS,\n', 'b.acp': "KA KHA GA NGA/ NGG'A\r\n" };
  await page.evaluate((files) => {
    const data = new DataTransfer();
    for (const [name, text] of Object.entries(files)) data.items.add(new File([text], name));
    const drop = document.getElementById('drop');
    drop.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
    drop.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, files);
  await page.waitForFunction(() => document.querySelectorAll('#files a').length === 2);
  await settled();
  assert.match(await page.locator('#status').textContent(), /2 converted, 0 failed/);
  const links = page.locator('#files a');
  for (const [i, [name, text]] of Object.entries(files).entries()) {
    const { name: saved, bytes } = await downloadOf(() => links.nth(i).click());
    assert.equal(saved, `${name}.html`);
    assert.ok(bytes.equals(native(name, text, 'html')), name);
  }
  // Both downloads, however far apart a busy machine starts them.
  const each = [];
  const both = new Promise((resolve) => {
    const collect = (download) => {
      each.push(download);
      if (each.length < 2) return;
      page.off('download', collect);
      resolve();
    };
    page.on('download', collect);
  });
  await page.click('#download-each');
  await both;
  assert.deepEqual(each.map((d) => d.suggestedFilename()), ['a.acp.html', 'b.acp.html']);
  const zip = await downloadOf(() => page.click('#download-zip'));
  assert.match(zip.name, /\.zip$/);
  const zipPath = join(dir, 'all.zip');
  writeFileSync(zipPath, zip.bytes);
  // Python's zipfile checks every CRC and reads the members back.
  const members = JSON.parse(execFileSync('python3', ['-c', `
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(json.dumps({i.filename: [i.compress_type, z.read(i).decode('latin-1')] for i in z.infolist()}))
`, zipPath], { encoding: 'utf8' }));
  assert.deepEqual(Object.keys(members), ['a.acp.html', 'b.acp.html']);
  for (const [name, text] of Object.entries(files)) {
    const [method, bytes] = members[`${name}.html`];
    assert.equal(method, 0, 'stored');
    assert.ok(Buffer.from(bytes, 'latin1').equals(native(name, text, 'html')), name);
  }
});

test('a folder chosen gives its texts back with their paths, the rest left out', async () => {
  await page.selectOption('#to', 'ewts');
  await settled();
  const folder = join(dir, 'texts');
  mkdirSync(join(folder, 'sub'), { recursive: true });
  const texts = { 'one.acp': 'KA KHA,\n', 'sub/two.ACT': "'BRAS SPUNGS\n" };
  for (const [name, text] of Object.entries(texts)) writeFileSync(join(folder, name), text);
  writeFileSync(join(folder, 'notes.txt'), 'not a text of the folder');
  await page.evaluate(() => (document.getElementById('status').textContent = ''));
  await page.setInputFiles('#pick-folder', folder);
  await page.waitForFunction(() => /^2 converted, 0 failed/.test(document.getElementById('status').textContent));
  await settled();
  const names = await page.locator('#files a').allTextContents();
  assert.deepEqual(names.sort(), ['texts/one.acp.ewts', 'texts/sub/two.ACT.ewts']);
  for (const [name, text] of Object.entries(texts)) {
    const link = page.locator('#files a', { hasText: `texts/${name}.ewts` });
    const { bytes } = await downloadOf(() => link.click());
    assert.ok(bytes.equals(native(name.replace('/', '-'), text, 'ewts')), name);
  }
});

test('large files show their progress, and Cancel stops them', async () => {
  await page.selectOption('#to', 'text');
  await settled();
  const kFiles = 12;
  await page.evaluate((kFiles) => {
    // Cancel pressed at the first step of the bar, however fast the machine.
    const progress = document.getElementById('progress');
    new MutationObserver((changes, observer) => {
      if (progress.value > 0 && !progress.classList.contains('hidden')) {
        observer.disconnect();
        document.getElementById('cancel').click();
      }
    }).observe(progress, { attributes: true });
    const text = 'BKRA SHIS BDE LEGS PHUN SUM TSHOGS, '.repeat(120000);
    const data = new DataTransfer();
    for (let i = 0; i < kFiles; i++) data.items.add(new File([text], `large${i}.acp`));
    document.getElementById('drop').dispatchEvent(
        new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, kFiles);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Cancelled'));
  await settled();
  const [, converted] = (await page.locator('#status').textContent()).match(/^Cancelled; (\d+) converted\.$/);
  assert.ok(Number(converted) < kFiles, `${converted} of ${kFiles} converted before Cancel`);
  assert.ok(await page.locator('#progress').evaluate((p) => p.classList.contains('hidden')));
  // The page converts again afterwards.
  await page.locator('#input').fill('KA KHA');
  await settled();
  assert.equal(await page.locator('#preview').textContent(), native('text.acp', 'KA KHA', 'text').toString());
});

test('without workers the page converts on its own thread', async () => {
  const alone = await context.newPage();
  try {
    await alone.addInitScript(() => {
      window.Worker = function () {
        throw new Error('no workers here');
      };
    });
    await alone.goto(pathToFileURL(join(pageDir, 'index.html')).href);
    await alone.waitForSelector('body[data-busy=no]');
    assert.equal(await alone.evaluate(() => engine.worker), null);
    await alone.locator('#input').fill("SANGS RGYAS LA PHYAG 'TSAL LO,");
    await alone.waitForSelector('body[data-busy=no]');
    assert.equal(await alone.locator('#preview').textContent(),
                 native('text.acp', "SANGS RGYAS LA PHYAG 'TSAL LO,", 'text').toString());
  } finally {
    await alone.close();
  }
});

test('the page as a picture', async () => {
  await page.selectOption('#to', 'text');
  await page.locator('#input').fill(
      "[# The first lines of a prayer.]\nBLA MA DANG DKON MCHOG GSUM LA PHYAG 'TSAL LO,\n" +
      'SANGS RGYAS CHOS DANG TSOGS KYI MCHOG RNAMS LA,\nBYANG CHUB BAR DU BDAG NI SKYABS SU MCHI,\n' +
      'KA1A DANG NGG\'A');
  await settled();
  await page.locator('#warnings button').first().click();
  const shot = await page.screenshot({ path: screenshot || join(dir, 'web.png') });
  assert.ok(shot.length > 10000);
});
