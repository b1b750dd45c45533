// The page's engine measured in Debian's chromium, side by side in one run:
// 200 pictures of 640x480 to PNG by one worker, by the pool, and by the
// native pubcvt (one process each, as a user's loop would run them); a
// batch of 1000 on the pool with the page's frames and a click on Remove
// timed; and the page's memory over rounds of 1000 pictures, each followed
// by "Clear the pictures". A benchmark, not a test: it prints a table (and,
// given RESULTS, puts it into that file between its markers).
//
// Environment: BUILD_WEB, PUBCVT (the native program), ROUNDS.
import { mkdtempSync, mkdirSync, writeFileSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir, cpus } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const BUILD_WEB = resolve(process.env.BUILD_WEB || 'build-web');
const PUBCVT = resolve(process.env.PUBCVT || 'build/pubcvt');
const ROUNDS = Number(process.env.ROUNDS || 3);
const work = mkdtempSync(join(tmpdir(), 'web-bench-'));

// Clip art's kind of picture: blank, with a few solid shapes.
function clipArt(seed, width = 640, height = 480) {
  const stride = width / 8;
  const bytes = new Uint8Array(8 + stride * height).fill(0xff);
  bytes.set([0, 0, width & 255, width >> 8, 0, 0, height & 255, height >> 8]);
  let state = seed;
  for (let shape = 0; shape < 12; ++shape) {
    state = (state * 1103515245 + 12345) >>> 0;
    const x0 = state % (stride - 20), y0 = (state >>> 8) % (height - 80), w = 4 + ((state >>> 16) % 16), h = 10 + ((state >>> 20) % 70);
    for (let y = y0; y < y0 + h; ++y) for (let x = x0; x < x0 + w; ++x) bytes[8 + y * stride + x] = (x + y) & 1 ? 0x00 : 0x55;
  }
  return bytes;
}

function pictures(count, folder, width, height) {
  mkdirSync(join(work, folder));
  return Array.from({ length: count }, (_, i) => {
    const path = join(work, folder, `B${String(i).padStart(4, '0')}.art`);
    writeFileSync(path, clipArt(i + 1, width, height));
    return path;
  });
}

const files = pictures(200, 'two-hundred', 640, 480);
const batch = pictures(1000, 'thousand', 320, 240);

const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--user-data-dir=' + join(work, 'profile'), '--js-flags=--expose-gc'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true });

// The resident memory of this browser's renderers, workers included.
function rendererMemory() {
  let bytes = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!command.includes('--type=renderer') || !command.includes(work)) continue;
      bytes += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;
    } catch {
      // the process ended meanwhile
    }
  }
  return bytes;
}

async function openPage(query = '') {
  const page = await browser.newPage();
  await page.goto('file://' + join(BUILD_WEB, 'index.html') + query);
  await page.waitForSelector('body[data-ready=yes]');
  return page;
}

async function convertAll(page, list) {
  const input = await page.$('#picture-files');
  const start = Date.now();
  await input.uploadFile(...list);
  await page.waitForFunction((count) => {
    const progress = document.getElementById('progress');
    return document.body.dataset.converting === 'no' && progress.max === count && progress.value === count;
  }, { timeout: 900000, polling: 20 }, list.length);
  return (Date.now() - start) / 1000;
}

// The same 200 as conversion jobs alone (no previews, no cards), one worker.
async function jobSeconds() {
  const page = await openPage('?workers=1');
  const elapsed = await page.evaluate(async (arts) => {
    const sources = arts.map((base64) => new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]));
    await app.pictureJob('convert', { source: sources[0], name: 'W.art', switches: ['/fn'] }, 0);  // the worker started
    const start = performance.now();
    for (const source of sources) await app.pictureJob('convert', { source, name: 'B.art', switches: ['/fn'] }, source.size);
    return (performance.now() - start) / 1000;
  }, files.map((file) => readFileSync(file).toString('base64')));
  await page.close();
  return elapsed;
}

async function pageSeconds(query) {
  const page = await openPage(query);
  const elapsed = await convertAll(page, files);
  const workers = await page.evaluate(() => app.pictureWorkers.slots.length);
  await page.close();
  return { elapsed, workers };
}

function nativeSeconds() {
  const out = join(work, 'native-out');
  mkdirSync(out, { recursive: true });
  const start = process.hrtime.bigint();
  for (const file of files) spawnSync(PUBCVT, [file, out + '/', '/fn']);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// A batch of 1000 on the pool: the gaps between the page's frames (95th
// percentile) and how long after a click on Remove its card is gone.
async function batchResponse() {
  const page = await openPage();
  await page.evaluate(() => {
    window.frameTimes = [];
    const tick = (time) => {
      window.frameTimes.push(time);
      if (window.measuring) requestAnimationFrame(tick);
    };
    window.measuring = true;
    requestAnimationFrame(tick);
  });
  const input = await page.$('#picture-files');
  await input.uploadFile(...batch);
  const removals = [];
  for (let i = 0; i < 5; ++i) {
    await page.waitForFunction((done) => document.querySelectorAll('.card a.download').length >= done, { polling: 20, timeout: 300000 }, 150 * (i + 1));
    removals.push(await page.evaluate(() => new Promise((resolve) => {
      const card = document.querySelector('.card:not(.waiting)');
      const button = card.querySelector('.remove');
      button.addEventListener('click', (event) => {
        const clicked = event.timeStamp;
        new MutationObserver((changes, observer) => {
          if (!card.isConnected) {
            observer.disconnect();
            resolve(performance.now() - clicked);
          }
        }).observe(document.getElementById('cards'), { childList: true });
      }, { once: true, capture: true });
      button.click();
    })));
  }
  await page.waitForFunction(() => document.body.dataset.converting === 'no', { polling: 50, timeout: 900000 });
  const gaps = await page.evaluate(() => {
    window.measuring = false;
    return window.frameTimes.slice(1).map((time, i) => time - window.frameTimes[i]).sort((a, b) => a - b);
  });
  await page.close();
  return { p95: gaps[Math.floor(gaps.length * 0.95)], worstRemove: Math.max(...removals) };
}

// Five rounds of the 1000, each followed by "Clear the pictures".
async function memoryRounds() {
  const page = await openPage();
  const after = [];
  for (let round = 0; round < 5; ++round) {
    await convertAll(page, batch);
    await page.click('#clear-pictures');
    await page.evaluate(() => window.gc());
    await new Promise((resolve) => setTimeout(resolve, 1000));
    after.push(rendererMemory());
  }
  await page.close();
  return after;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const one = [], many = [], native = [], jobs = [];
let poolSize = 0;
for (let round = 0; round < ROUNDS; ++round) {
  native.push(nativeSeconds());
  one.push((await pageSeconds('?workers=1')).elapsed);
  jobs.push(await jobSeconds());
  const run = await pageSeconds('');
  many.push(run.elapsed);
  poolSize = run.workers;
}
const response = await batchResponse();
const memory = await memoryRounds();
await browser.close();
rmSync(work, { recursive: true, force: true });

const mb = (bytes) => (bytes / 1e6).toFixed(0);
const table = [
  `Written by \`make bench-web\` (ROUNDS=${ROUNDS}) on ${new Date().toISOString().slice(0, 10)}, ${cpus().length} cores, Debian's chromium:`,
  '200 clip-art pictures of 640x480 dropped at once and converted to PNG (the page also makes the previews of the cards in view, ' +
    'block averages of their rows),',
  'the median of the rounds; the native pubcvt runs once per picture, one process after another.',
  '',
  '| who | seconds | pictures/s | against one worker |',
  '|---|---|---|---|',
  `| native pubcvt, one process each | ${median(native).toFixed(2)} | ${(200 / median(native)).toFixed(0)} | ` +
    `${(median(one) / median(native)).toFixed(2)}x faster |`,
  `| 1 worker, the conversions alone (no previews) | ${median(jobs).toFixed(2)} | ${(200 / median(jobs)).toFixed(0)} | ` +
    `${(median(one) / median(jobs)).toFixed(2)}x faster, ${(median(jobs) / median(native)).toFixed(2)}x the native time |`,
  `| 1 worker | ${median(one).toFixed(2)} | ${(200 / median(one)).toFixed(0)} | 1.00x |`,
  `| ${poolSize} workers (the pool) | ${median(many).toFixed(2)} | ${(200 / median(many)).toFixed(0)} | ${(median(one) / median(many)).toFixed(2)}x faster |`,
  '',
  `A batch of 1000 pictures of 320x240 on the pool: frames ${response.p95.toFixed(0)} ms apart at the 95th percentile; a click on`,
  `Remove took effect within ${response.worstRemove.toFixed(0)} ms (the slowest of 5).`,
  '',
  'The renderer\'s memory (workers included) after each of 5 rounds of those 1000, each followed by "Clear the pictures":',
  `${memory.map(mb).join(', ')} MB: the last ${(memory[4] / memory[0]).toFixed(2)}x the first.`,
].join('\n');
console.log(table);
if (process.env.RESULTS) {
  const begin = '<!-- web page: make bench-web -->', end = '<!-- end of the web page -->';
  let text = readFileSync(process.env.RESULTS, 'utf8');
  const block = `${begin}\n## The web page's engine\n\n${table}\n${end}`;
  text = text.includes(begin) ? text.replace(new RegExp(`${begin}[\\s\\S]*${end}`), block) : text.trimEnd() + '\n\n' + block + '\n';
  writeFileSync(process.env.RESULTS, text);
}
