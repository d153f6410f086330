// The page's speed: about 10 MB of ACIP converted in each format by the
// page's worker in headless Chromium, next to acip2rtf on one core.
//   node bench/web_bench.mjs PAGE_DIR ACIP2RTF [MB]
// Prints, per format, the best of RUNS (default 3) runs of each and their
// ratio. CORE (default: the last) is the core acip2rtf is pinned to: not 0,
// which tests pinned to one core keep busy. Playwright's driver comes from
// tests/web/node_modules.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { availableParallelism, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(root, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const [pageDir, acip2rtf, megabytes = '10'] = process.argv.slice(2);
if (!pageDir || !acip2rtf) {
  console.error('usage: node bench/web_bench.mjs PAGE_DIR ACIP2RTF [MB]');
  process.exit(2);
}
const runs = Number(process.env.RUNS || 3);
const core = process.env.CORE || String(availableParallelism() - 1);
const formats = (process.env.FORMATS || 'text,html,tei,unicode-rtf,ewts,ltibetan-rtf').split(',');
const examples = join(root, 'examples');

const work = mkdtempSync(join(tmpdir(), 'acip-web-bench-'));
const lama = readFileSync(join(examples, 'lama.acp'));
const copies = Math.ceil((Number(megabytes) * 1e6) / lama.length);
const input = Buffer.concat(Array(copies).fill(lama));
const inputPath = join(work, 'in.acp');
writeFileSync(inputPath, input);

function best(times) {
  return Math.min(...times);
}

// acip2rtf on one core, into /dev/null.
function nativeSeconds(format) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = process.hrtime.bigint();
    execFileSync('taskset', ['-c', core, acip2rtf, '-q', '-j', '1', '-T', examples, '-t', format,
                             '-o', '/dev/null', inputPath], { stdio: 'ignore' });
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  return best(times);
}

const chromiumPath = process.env.ACIP_CHROMIUM ||
    spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
const context = await chromium.launchPersistentContext(join(work, 'profile'), {
  executablePath: chromiumPath, headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const page = await context.newPage();
  await page.goto(pathToFileURL(join(pageDir, 'index.html')).href);
  await page.waitForSelector('body[data-busy=no]');
  // The input once in the page, as a dropped file's bytes would be.
  await page.evaluate((b64) => {
    window.benchInput = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  }, input.toString('base64'));
  console.log(`${(input.length / 1e6).toFixed(1)} MB of ACIP (examples/lama.acp ${copies} times), ` +
              `best of ${runs}`);
  console.log('format         page (s)  native 1 core (s)  ratio   page MB/s');
  for (const format of formats) {
    const pageTimes = [];
    for (let i = 0; i < runs; i++) {
      pageTimes.push(await page.evaluate(async (to) => {
        // A copy for each run: the worker takes the bytes it is sent.
        const bytes = window.benchInput.slice();
        const start = performance.now();
        await engine.run(bytes, [{ to, warnings: false, name: 'in.acp' }]);
        return (performance.now() - start) / 1000;
      }, format));
    }
    const inPage = best(pageTimes);
    const native = nativeSeconds(format);
    console.log(`${format.padEnd(14)} ${inPage.toFixed(3).padStart(8)}  ${native.toFixed(3).padStart(17)}` +
                `  ${(inPage / native).toFixed(2).padStart(5)}x  ${(input.length / 1e6 / inPage).toFixed(0).padStart(8)}`);
  }
} finally {
  await context.close();
  rmSync(work, { recursive: true, force: true });
}
