// The page's pool of workers against one worker, side by side in one run:
// 200 pictures of 640x480 converted to PNG in Debian's chromium, each way
// ROUNDS times, the median taken. A benchmark, not a test: it prints a
// table (and, given RESULTS, puts it into that file between its markers).
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir, cpus } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const BUILD_WEB = resolve(process.env.BUILD_WEB || 'build-web');
const ROUNDS = Number(process.env.ROUNDS || 3);
const work = mkdtempSync(join(tmpdir(), 'web-bench-'));

// Clip art's kind of picture: blank, with a few solid shapes.
function clipArt(seed) {
  const width = 640, height = 480, stride = 80;
  const bytes = new Uint8Array(8 + stride * height).fill(0xff);
  bytes.set([0, 0, width & 255, width >> 8, 0, 0, height & 255, height >> 8]);
  let state = seed;
  for (let shape = 0; shape < 12; ++shape) {
    state = (state * 1103515245 + 12345) >>> 0;
    const x0 = state % 60, y0 = (state >>> 8) % 400, w = 4 + ((state >>> 16) % 16), h = 10 + ((state >>> 20) % 70);
    for (let y = y0; y < y0 + h; ++y) for (let x = x0; x < x0 + w; ++x) bytes[8 + y * stride + x] = (x + y) & 1 ? 0x00 : 0x55;
  }
  return bytes;
}

const files = [];
for (let i = 0; i < 200; ++i) {
  const path = join(work, `B${String(i).padStart(3, '0')}.art`);
  writeFileSync(path, clipArt(i + 1));
  files.push(path);
}

const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--user-data-dir=' + join(work, 'profile')];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true });

async function seconds(query) {
  const page = await browser.newPage();
  await page.goto('file://' + join(BUILD_WEB, 'index.html') + query);
  await page.waitForSelector('body[data-ready=yes]');
  const workers = await page.evaluate(() => pool.length);
  const input = await page.$('#picture-files');
  const start = Date.now();
  await input.uploadFile(...files);
  await page.waitForFunction((count) => {
    const progress = document.getElementById('progress');
    return document.body.dataset.converting === 'no' && progress.max === count && progress.value === count;
  }, { timeout: 600000, polling: 20 }, files.length);
  const elapsed = (Date.now() - start) / 1000;
  await page.close();
  return { elapsed, workers };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const one = [], many = [];
let poolSize = 0;
for (let round = 0; round < ROUNDS; ++round) {
  one.push((await seconds('?workers=1')).elapsed);
  const run = await seconds('');
  many.push(run.elapsed);
  poolSize = run.workers;
}
await browser.close();
rmSync(work, { recursive: true, force: true });

const table = [
  `Written by \`make bench-web\` (ROUNDS=${ROUNDS}) on ${new Date().toISOString().slice(0, 10)}, ${cpus().length} cores, Debian's chromium:`,
  '200 clip-art pictures of 640x480 dropped at once and converted to PNG (with the GIF preview of each), the median of the rounds.',
  '',
  '| workers | seconds | pictures/s | speed-up |',
  '|---|---|---|---|',
  `| 1 | ${median(one).toFixed(2)} | ${(200 / median(one)).toFixed(0)} | 1.00x |`,
  `| ${poolSize} (the pool) | ${median(many).toFixed(2)} | ${(200 / median(many)).toFixed(0)} | ${(median(one) / median(many)).toFixed(2)}x |`,
].join('\n');
console.log(table);
if (process.env.RESULTS) {
  const begin = '<!-- web page: make bench-web -->', end = '<!-- end of the web page -->';
  let text = readFileSync(process.env.RESULTS, 'utf8');
  const block = `${begin}\n## The web page's pool of workers\n\n${table}\n${end}`;
  text = text.includes(begin) ? text.replace(new RegExp(`${begin}[\\s\\S]*${end}`), block) : text.trimEnd() + '\n\n' + block + '\n';
  writeFileSync(process.env.RESULTS, text);
}
