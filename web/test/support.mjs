// What the page's browser tests share: fixtures, the native programs to
// judge the page by, and the page in a real browser (Debian's chromium or
// Firefox ESR, driven by puppeteer-core), opened from the disk as a user
// would or served over HTTP as `make serve` does.
//
// Environment: BROWSER (chromium or firefox), BUILD_WEB (the built page),
// PUBCVT, ICOPIK, PMICONS and PUBCVT_RESCUE (the native programs).
import { before, after } from 'node:test';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, writeFileSync, rmSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, extname } from 'node:path';
import { createServer } from 'node:http';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const BROWSER = process.env.BROWSER || 'chromium';
export const FIREFOX = BROWSER === 'firefox';
export const BUILD_WEB = resolve(process.env.BUILD_WEB || 'build-web');
export const PUBCVT = process.env.PUBCVT;
export const ICOPIK = process.env.ICOPIK;
export const PMICONS = process.env.PMICONS;
export const ROOT = resolve(new URL('../..', import.meta.url).pathname);
const IMAGEMAGICK = '/usr/bin/convert-im6.q16';
export const work = mkdtempSync(join(tmpdir(), 'web-test-'));
mkdirSync(join(work, 'in'));
let browser;

// --- fixtures ----------------------------------------------------------------

// An ART file of random pixels: the header, then rows padded to even length.
export function randomArt(width, height, seed) {
  const rowLength = (width + 7) >> 3;
  const stride = rowLength + (rowLength & 1);
  const bytes = new Uint8Array(8 + stride * height);
  bytes.set([0, 0, width & 255, width >> 8, 0, 0, height & 255, height >> 8]);
  let state = seed;
  for (let i = 8; i < bytes.length; ++i) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

export function fixture(name, bytes) {
  const path = join(work, 'in', name);
  writeFileSync(path, bytes);
  return path;
}

// A picture of ImageMagick's made 1-bit and written by its own ART writer.
export function imagemagickArt(name, source) {
  const path = join(work, 'in', name);
  execFileSync(IMAGEMAGICK, [source, '-colorspace', 'gray', '-threshold', '50%', '-type', 'bilevel', 'ART:' + path]);
  return path;
}

// What the native pubcvt writes for the same command line, and its messages.
// With `afterSwitches` the name comes last, after "--", as any name may.
export function nativeConvert(file, switches, afterSwitches = false) {
  const dir = mkdtempSync(join(work, 'native-'));
  const name = file.split('/').pop();
  copyFileSync(file, join(dir, name));
  const args = afterSwitches ? [...switches, '--', name] : [name, ...switches];
  const run = spawnSync(PUBCVT, args, { cwd: dir, encoding: 'buffer' });
  return { dir, status: run.status, out: run.stdout.toString(), err: run.stderr.toString() };
}

// The native pubcvt's file for `bytes` converted with `switches`.
export function nativeFile(bytes, switches) {
  const native = nativeConvert(fixture('native.art', bytes), switches);
  const name = readdirSync(native.dir).find((file) => file !== 'native.art');
  return native.status === 0 ? readFileSync(join(native.dir, name)) : null;
}

// The native icopik on a library of two files, laid out as NAME.SDR and
// NAME.SHP in the PM folder of a drive of its own.
export function nativeIcopik(sdr, shp, base, answer) {
  const drive = mkdtempSync(join(work, 'drive-'));
  mkdirSync(join(drive, 'PM'));
  copyFileSync(sdr, join(drive, 'PM', base + '.SDR'));
  copyFileSync(shp, join(drive, 'PM', base + '.SHP'));
  const run = spawnSync(ICOPIK, [base], { cwd: drive, input: answer, env: { ICOPIK_DRIVE_C: drive, NO_COLOR: '1' } });
  return { drive, out: run.stdout.toString() };
}

// A PNG file's chunk types in order, its IHDR and pHYs data, and its rows
// inflated: what two zlibs agree on even where their streams differ.
export function pngParts(file) {
  const types = [];
  const idat = [];
  let ihdr = null;
  let phys = null;
  for (let at = 8; at + 12 <= file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const data = file.subarray(at + 8, at + 8 + length);
    types.push(type);
    if (type === 'IHDR') ihdr = data.toString('hex');
    if (type === 'pHYs') phys = data.toString('hex');
    if (type === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  return { types: types.join(' '), ihdr, phys, rows: inflateSync(Buffer.concat(idat)).toString('hex') };
}

// True when the page's file is the native one: byte for byte, or, for PNG
// (zlib 1.3.1 in the page, Debian's zlib natively), the same chunks and rows.
export function sameFile(pageFile, nativeFile) {
  if (pageFile.equals(nativeFile)) return true;
  return pageFile.subarray(1, 4).toString() === 'PNG' && JSON.stringify(pngParts(pageFile)) === JSON.stringify(pngParts(nativeFile));
}

// --- waiting for the state a step then checks ---------------------------------

// Every step waits for the state it then checks, each with a deadline of its
// own, generous for a machine busy with other work: a step whose state never
// comes fails there, saying what it waited for.
export const STEP_DEADLINE = 60000;
const BATCH_DEADLINE = 120000;  // a batch of pictures or archives

// Polls `condition` in the page (with `args`) until it gives a true value,
// which it returns; `what` says in words what the step waits for.
export function waitFor(page, what, condition, ...args) {
  return waitWithin(page, STEP_DEADLINE, what, condition, ...args);
}

async function waitWithin(page, deadline, what, condition, ...args) {
  try {
    return await page.waitForFunction(condition, { timeout: deadline, polling: 50 }, ...args);
  } catch (error) {
    if (error.name !== 'TimeoutError') throw error;
    throw new Error(`waited ${deadline / 1000} s for ${what}`, { cause: error });
  }
}

// Waits for `selector`'s element to be there, shown and enabled.
export async function waitForControl(page, selector) {
  await waitFor(page, `${selector} to be shown and enabled`, (selector) => {
    const node = document.querySelector(selector);
    return node && !node.disabled && node.getClientRects().length > 0 && getComputedStyle(node).visibility !== 'hidden';
  }, selector);
}

// Clicks `selector` once it can be clicked, as a user would.
export async function click(page, selector) {
  await waitForControl(page, selector);
  await page.click(selector);
}

// Waits until `selector` finds an element.
export async function waitForElement(page, selector) {
  await waitFor(page, selector, (selector) => document.querySelector(selector) !== null, selector);
}

// Waits until `selector` finds `count` elements.
export async function waitForCount(page, selector, count) {
  await waitFor(page, `${count} of ${selector}`, (selector, count) => document.querySelectorAll(selector).length === count, selector, count);
}

// Opens the full-size view with `button` and waits until its picture,
// `width` pixels wide, has loaded and the view has set its zoom for it.
export async function openFullView(page, button, width) {
  await page.$$eval('.zoom', (zooms) => zooms.forEach((zoom) => zoom.removeAttribute('aria-pressed')));
  await click(page, button);
  await waitFor(page, `the full-size view of the picture ${width} pixels wide, its zoom set`, (width) =>
    document.getElementById('viewer').open && document.getElementById('viewer-image').naturalWidth === width &&
      document.querySelector('.zoom[aria-pressed="true"]'), width);
}

// --- the browser ---------------------------------------------------------------

let server;
let serverAddress;
// Files the test server keeps back until the test lets them go: path -> Promise.
const keptBack = new Map();

// Holds the server's answer for `path` ("/sevenzip.js"); returns what lets it go.
export function keepBack(path) {
  let release;
  keptBack.set(path, new Promise((resolve) => { release = resolve; }));
  return () => {
    keptBack.delete(path);
    release();
  };
}
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

export async function openPage(query = '', { overHttp = false, beforeLoad = null } = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => { throw error; });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto((overHttp ? serverAddress + '/index.html' : 'file://' + join(BUILD_WEB, 'index.html')) + query, { timeout: STEP_DEADLINE });
  await waitFor(page, 'the page to be ready', () => document.body.dataset.ready === 'yes');
  return page;
}

// The network gone: the test server stops answering (and stays stopped).
export function stopServer() {
  server.close();
  server.closeAllConnections();
}

export async function upload(page, selector, files) {
  const input = await page.$(selector);
  await input.uploadFile(...files);
}

// Sets the page's choices at once and waits until every picture is done.
export async function choose(page, { format, x = '', y = '', reverse = false }) {
  await page.evaluate((format, x, y, reverse) => {
    document.getElementById('format').value = format;
    document.getElementById('x-density').value = x;
    document.getElementById('y-density').value = y;
    document.getElementById('reverse').checked = reverse;
    document.getElementById('format').dispatchEvent(new Event('change'));
  }, format, x, y, reverse);
  await converted(page);
}

// Drops the files, waits for them, then converts them all again in `format`.
export async function convertFiles(page, files, format) {
  await upload(page, '#picture-files', files);
  await converted(page, files.length);
  await choose(page, { format });
}

export async function converted(page, count) {
  await waitWithin(page, BATCH_DEADLINE, count === undefined ? 'every picture converted' : `${count} pictures converted`, (count) => {
    const progress = document.getElementById('progress');
    return document.body.dataset.converting === 'no' && progress.value === progress.max &&
        (count === undefined || progress.max === count);
  }, count);
}

// Waits until `count` cards show their previews (made once a card is in
// view), bringing into view, as a user scrolling would, the first
// converted card still without one.
export async function previews(page, count) {
  await waitWithin(page, BATCH_DEADLINE, `${count} previews`, (count) => {
    const waiting = [...document.querySelectorAll('.card')].find((card) => card.querySelector('a.download') && !card.querySelector('canvas.preview'));
    if (waiting && document.body.dataset.previewing !== 'yes') waiting.scrollIntoView();
    return document.querySelectorAll('.card canvas.preview').length >= count && document.body.dataset.previewing !== 'yes';
  }, count);
}

// Waits until every archive note says what it took.
export async function archivesOpened(page, count) {
  await waitWithin(page, BATCH_DEADLINE, `${count} archives opened, each note saying what it took`, (count) => {
    const notes = [...document.querySelectorAll('#archive-notes .archive-summary')];
    return notes.length === count && notes.every((note) => !note.textContent.endsWith(': opening'));
  }, count);
}

// The bytes behind the `index`-th link that `selector` finds (a blob:
// address, made when the link is pointed at).
export async function linkBytes(page, selector, index = 0) {
  const base64 = await page.evaluate(async (selector, index) => {
    const link = document.querySelectorAll(selector)[index];
    link.dispatchEvent(new Event('focus'));
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(text);
  }, selector, index);
  return Buffer.from(base64, 'base64');
}

// The resident memory of the browser's page processes (chromium's
// renderers, Firefox's content processes), workers included, in bytes.
export function pageProcessesMemory() {
  const root = browser.process().pid;
  const parents = new Map();
  const commands = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      commands.set(Number(pid), readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
    } catch {
      // the process ended meanwhile
    }
  }
  const descends = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)) if (p === root) return true;
    return false;
  };
  let bytes = 0;
  for (const [pid, command] of commands) {
    if (!descends(pid) || !(command.includes('--type=renderer') || command.includes('-contentproc'))) continue;
    try {
      const rss = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (rss) bytes += Number(rss[1]) * 1024;
    } catch {
      // the process ended meanwhile
    }
  }
  return bytes;
}

before(async () => {
  server = createServer(async (request, response) => {
    const asked = new URL(request.url, 'http://localhost').pathname;
    await keptBack.get(asked);
    const path = join(BUILD_WEB, asked.endsWith('/') ? asked + 'index.html' : asked);
    try {
      const body = readFileSync(path);
      response.writeHead(200, { 'Content-Type': TYPES[extname(path)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  serverAddress = `http://127.0.0.1:${server.address().port}`;
  if (FIREFOX) {
    browser = await puppeteer.launch({ browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
      userDataDir: join(work, 'profile') });
    return;
  }
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + join(work, 'profile'), '--js-flags=--expose-gc'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium will not start as root without it
  browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true });
});

after(async () => {
  if (server) server.close();
  if (browser) await browser.close();
  rmSync(work, { recursive: true, force: true });
});
