// The page in a real browser (Debian's chromium, driven by puppeteer-core),
// opened from the disk as a user would: every download must be byte for
// byte what the native programs write for the same command line.
//
// Environment: BUILD_WEB (the built page), PUBCVT and ICOPIK (the native
// programs), SCREENSHOT (where to save a picture of the page, optional).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, rmSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, extname } from 'node:path';
import { createServer } from 'node:http';
import puppeteer from 'puppeteer-core';
import { unzipSync, zipSync } from 'fflate';
import { inflateSync } from 'node:zlib';

const BUILD_WEB = resolve(process.env.BUILD_WEB || 'build-web');
const PUBCVT = process.env.PUBCVT;
const ICOPIK = process.env.ICOPIK;
const ROOT = resolve(new URL('../..', import.meta.url).pathname);
const IMAGEMAGICK = '/usr/bin/convert-im6.q16';
const work = mkdtempSync(join(tmpdir(), 'web-test-'));
let browser;

// --- fixtures ----------------------------------------------------------------

// An ART file of random pixels: the header, then rows padded to even length.
function randomArt(width, height, seed) {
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

function fixture(name, bytes) {
  const path = join(work, 'in', name);
  writeFileSync(path, bytes);
  return path;
}

// A picture of ImageMagick's made 1-bit and written by its own ART writer.
function imagemagickArt(name, source) {
  const path = join(work, 'in', name);
  execFileSync(IMAGEMAGICK, [source, '-colorspace', 'gray', '-threshold', '50%', '-type', 'bilevel', 'ART:' + path]);
  return path;
}

// What the native pubcvt writes for the same command line, and its messages.
// With `afterSwitches` the name comes last, after "--", as any name may.
function nativeConvert(file, switches, afterSwitches = false) {
  const dir = mkdtempSync(join(work, 'native-'));
  const name = file.split('/').pop();
  copyFileSync(file, join(dir, name));
  const args = afterSwitches ? [...switches, '--', name] : [name, ...switches];
  const run = spawnSync(PUBCVT, args, { cwd: dir, encoding: 'buffer' });
  return { dir, status: run.status, out: run.stdout.toString(), err: run.stderr.toString() };
}

// The native icopik on a library of two files, laid out as NAME.SDR and
// NAME.SHP in the PM folder of a drive of its own.
function nativeIcopik(sdr, shp, base, answer) {
  const drive = mkdtempSync(join(work, 'drive-'));
  mkdirSync(join(drive, 'PM'));
  copyFileSync(sdr, join(drive, 'PM', base + '.SDR'));
  copyFileSync(shp, join(drive, 'PM', base + '.SHP'));
  const run = spawnSync(ICOPIK, [base], { cwd: drive, input: answer, env: { ICOPIK_DRIVE_C: drive, NO_COLOR: '1' } });
  return { drive, out: run.stdout.toString() };
}

// A PNG file's chunk types in order, its IHDR and pHYs data, and its rows
// inflated: what two zlibs agree on even where their streams differ.
function pngParts(file) {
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

// --- the browser ---------------------------------------------------------------

// The page as `make serve` gives it: build-web/ over HTTP, for the tests that say so.
let server;
let serverAddress;
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' };

async function openPage(query = '', overHttp = false) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => { throw error; });
  await page.goto((overHttp ? serverAddress + '/index.html' : 'file://' + join(BUILD_WEB, 'index.html')) + query);
  await page.waitForSelector('body[data-ready=yes]');
  return page;
}

async function upload(page, selector, files) {
  const input = await page.$(selector);
  await input.uploadFile(...files);
}

// Sets the page's choices at once and waits until every picture is done.
async function choose(page, { format, x = '', y = '', reverse = false }) {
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
async function convertFiles(page, files, format) {
  await upload(page, '#picture-files', files);
  await converted(page, files.length);
  await choose(page, { format });
}

async function converted(page, count) {
  await page.waitForFunction((count) => {
    const progress = document.getElementById('progress');
    return document.body.dataset.converting === 'no' && progress.value === progress.max &&
        (count === undefined || progress.max === count);
  }, { timeout: 120000 }, count);
}

// The bytes behind a link of the page (a blob: URL).
async function linkBytes(page, href) {
  const base64 = await page.evaluate(async (href) => {
    const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(text);
  }, href);
  return Buffer.from(base64, 'base64');
}

before(async () => {
  mkdirSync(join(work, 'in'));
  server = createServer((request, response) => {
    const path = join(BUILD_WEB, new URL(request.url, 'http://localhost').pathname);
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

// --- the tests -----------------------------------------------------------------

test('every format, normal and reversed, at two densities, is the native file byte for byte', async () => {
  const files = [
    fixture('sample.art', readFileSync(join(ROOT, 'examples/sample.art'))),
    fixture('NOISE.ART', randomArt(301, 77, 7)),
    imagemagickArt('rose.Art', 'rose:'),
    imagemagickArt('logo.art', 'logo:'),
  ];
  const page = await openPage();
  await upload(page, '#picture-files', files);
  await converted(page, files.length);
  let pngStreamsDiffered = 0;
  for (const format of ['/fw', '/ft', '/fb', '/fr', '/fi', '/fg', '/fp', '/fn']) {
    for (const reverse of [false, true]) {
      for (const [x, y] of [['', ''], ['300', '150']]) {
        await choose(page, { format, x, y, reverse });
        const switches = [format, ...(x ? ['/x' + x, '/y' + y] : []), ...(reverse ? ['/v'] : [])];
        const cards = await page.$$eval('.card', (cards) => cards.map((card) => ({
          name: card.dataset.name,
          summary: card.querySelector('.summary').textContent,
          link: card.querySelector('a.download').getAttribute('href'),
          download: card.querySelector('a.download').getAttribute('download'),
          preview: card.querySelector('canvas.preview') !== null,
        })));
        assert.equal(cards.length, files.length);
        for (const card of cards) {
          const native = nativeConvert(join(work, 'in', card.name), switches);
          assert.equal(native.status, 0, native.err);
          const summary = native.out.split('\n').slice(2).join('\n').trim();
          assert.equal(card.summary, summary, `${card.name} ${switches.join(' ')}`);
          const outputName = summary.match(/ to (.*)\n/)[1];
          assert.equal(card.download, outputName);
          assert.ok(card.preview, 'a preview');
          const pageFile = await linkBytes(page, card.link);
          const nativeFile = readFileSync(join(native.dir, outputName));
          if (format === '/fn' && !pageFile.equals(nativeFile)) {
            // zlib 1.3.1 in the page, Debian's zlib in the native program: the
            // same picture even where the two streams differ.
            pngStreamsDiffered += 1;
            assert.deepEqual(pngParts(pageFile), pngParts(nativeFile), `${card.name} ${switches.join(' ')}`);
            continue;
          }
          assert.ok(pageFile.equals(nativeFile), `${card.name} ${switches.join(' ')}: the page's file differs from the native one`);
        }
      }
    }
  }
  console.log(`PNG: ${pngStreamsDiffered} of ${4 * files.length} page files had another zlib stream than the native one`);
  await page.close();
});

test('error cards carry the native messages, and the other files carry on', async () => {
  const good = randomArt(40, 9, 3);
  const files = [
    fixture('NOTART.art', new TextEncoder().encode('not a picture at all')),
    fixture('TRUNC.art', good.subarray(0, good.length - 7)),
    fixture('EMPTY.art', new Uint8Array(0)),
    fixture('GOOD.art', good),
  ];
  const page = await openPage();
  await convertFiles(page, files, '/fw');
  const cards = await page.$$eval('.card', (cards) => cards.map((card) => ({
    name: card.dataset.name,
    error: card.querySelector('.error') ? card.querySelector('.error').textContent : null,
  })));
  for (const card of cards) {
    const native = nativeConvert(join(work, 'in', card.name), ['/fw']);
    assert.equal(card.error, native.status === 0 ? null : native.err.trim(), card.name);
  }
  assert.deepEqual(cards.map((card) => card.error === null), [false, false, false, true]);
  assert.equal(await page.$eval('#progress-text', (node) => node.textContent), '1 converted, 3 failed');
  const sentences = await page.$$eval('.card .why', (nodes) => nodes.map((node) => node.textContent));
  assert.deepEqual(sentences, ['NOTART.art is a text file, not a First Publisher ART picture',
    'the file ends inside the picture: 7 of its 9 rows are there', 'EMPTY.art is empty (0 bytes)']);
  await page.close();
});

test('icon libraries: names, drawings and the copy are icopik\'s own', async () => {
  const libraries = join(work, 'libraries');
  mkdirSync(libraries);
  for (const ext of ['.SDR', '.SHP']) copyFileSync(join(ROOT, 'examples/PM/SAMPLE' + ext), join(libraries, 'SAMPLE' + ext));
  // A library whose second shape record lacks PrintMaster's head.
  const shapes = readFileSync(join(libraries, 'SAMPLE.SHP'));
  const odd = Buffer.alloc(2 * 577);
  shapes.copy(odd, 0, 0, 577);
  odd.fill(0x55, 577);
  writeFileSync(join(libraries, 'odd.shp'), odd);
  writeFileSync(join(libraries, 'odd.sdr'), Buffer.concat([Buffer.from('GOOD\0\0\0\0\0\0\0\0\0\0\0\0'), Buffer.from('\x01BAD\x1b[2J\0\0\0\0\0\0\0\0', 'latin1')]));

  const page = await openPage();
  await upload(page, '#picture-files', [join(ROOT, 'examples/sample.art')]);
  await upload(page, '#library-files', ['SAMPLE.SDR', 'SAMPLE.SHP', 'odd.sdr', 'odd.shp'].map((f) => join(libraries, f)));
  await page.waitForFunction(() => document.querySelectorAll('.library').length === 2);
  await converted(page, 1);

  const library = {
    SAMPLE: [join(libraries, 'SAMPLE.SDR'), join(libraries, 'SAMPLE.SHP')],
    odd: [join(libraries, 'odd.sdr'), join(libraries, 'odd.shp')],
  };
  for (const base of ['SAMPLE', 'odd']) {
    const names = await page.$$eval(`.library[data-base="${base}"] .icon .name`, (nodes) => nodes.map((n) => n.textContent));
    const listing = nativeIcopik(...library[base], base, '');
    assert.ok(names.length > 0);
    for (const name of names) {
      const [number, ...rest] = name.split(' ');
      assert.ok(listing.out.includes(number.padStart(3) + ' ' + rest.join(' ')), `${base}: ${name} not in\n${listing.out}`);
    }
    const entries = listing.out.split('WHICH ICON NUMBER? ')[0].match(/(^|\s)\d+ /gu).length;
    assert.equal(names.length, entries);
  }

  // Every pixel of every drawing is its shape bit, 2 wide and 3 tall.
  const drawn = await page.$$eval('.library[data-base="SAMPLE"] canvas', (canvases) => canvases.map((canvas) => {
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const bits = [];
    for (let y = 0; y < 52; ++y) {
      for (let x = 0; x < 88; ++x) bits.push(pixels[((3 * y + 1) * canvas.width + 2 * x) * 4] < 128 ? 1 : 0);
    }
    return bits.join('');
  }));
  assert.equal(drawn.length, 6);
  drawn.forEach((bits, k) => {
    let expected = '';
    for (let y = 0; y < 52; ++y) {
      for (let x = 0; x < 88; ++x) expected += (shapes[k * 577 + 4 + y * 11 + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
    assert.equal(bits, expected, `icon ${k + 1}`);
  });
  assert.deepEqual(await page.$$eval('.library[data-base="odd"] .icon', (items) => items.map((item) => item.querySelector('canvas') ? 'drawn' : item.textContent.includes('no preview') ? 'no preview' : '?')), ['drawn', 'no preview']);

  // The copy: icopik.SDR and icopik.SHP as the native icopik writes them,
  // in a zip named after the icon, so that two copies never meet.
  const zipNames = new Set();
  for (const number of [1, 3, 6]) {
    const item = `.library[data-base="SAMPLE"] .icon[data-number="${number}"]`;
    await page.click(`${item} button.extract`);
    await page.waitForSelector(`${item} a.extracted`);
    const { href, download } = await page.$eval(`${item} a.extracted`, (a) => ({ href: a.getAttribute('href'), download: a.getAttribute('download') }));
    zipNames.add(download);
    const files = unzipSync(new Uint8Array(await linkBytes(page, href)));
    assert.deepEqual(Object.keys(files).sort(), ['icopik.SDR', 'icopik.SHP']);
    const native = nativeIcopik(...library.SAMPLE, 'SAMPLE', `${number}\n`);
    for (const name of ['icopik.SDR', 'icopik.SHP']) {
      assert.ok(Buffer.from(files[name]).equals(readFileSync(join(native.drive, name))), `icon ${number}: ${name}`);
    }
  }
  assert.equal(zipNames.size, 3);
  assert.ok(zipNames.has('SAMPLE-3-DIAMOND.zip'), [...zipNames].join(' '));

  // An icon saved as a picture: pubcvt's PNG of its drawing, each shape
  // pixel 2 wide and 3 tall.
  await choose(page, { format: '/fn' });
  const item3 = '.library[data-base="SAMPLE"] .icon[data-number="3"]';
  await page.click(`${item3} button.save-picture`);
  await page.waitForSelector(`${item3} a.saved`);
  const saved = await page.$eval(`${item3} a.saved`, (a) => ({ href: a.getAttribute('href'), download: a.getAttribute('download') }));
  assert.equal(saved.download, 'SAMPLE-3-DIAMOND.png');
  const png = pngParts(await linkBytes(page, saved.href));
  assert.equal(png.ihdr.slice(0, 16), '000000b00000009c');  // 176 x 156
  const rows = Buffer.from(png.rows, 'hex');
  for (let y = 0; y < 156; ++y) {
    for (let x = 0; x < 176; ++x) {
      const white = (rows[y * 23 + 1 + (x >> 3)] >> (7 - (x & 7))) & 1;
      const shapeX = x >> 1;
      const black = (shapes[2 * 577 + 4 + Math.floor(y / 3) * 11 + (shapeX >> 3)] >> (7 - (shapeX & 7))) & 1;
      assert.equal(white, 1 - black, `pixel ${x},${y}`);
    }
  }
  // All icons as pictures: one zip, the icon that is no drawing named as left out.
  await page.click('.library[data-base="odd"] button.all-icons');
  await page.waitForSelector('.library[data-base="odd"] a.all-saved');
  assert.equal(await page.$eval('.library[data-base="odd"] .saved-note', (node) => node.textContent),
    '1 icon saved; left out, no drawing: 2 \u263aBAD\u2190[2J');
  const all = unzipSync(new Uint8Array(await linkBytes(page, await page.$eval('.library[data-base="odd"] a.all-saved', (a) => a.getAttribute('href')))));
  assert.deepEqual(Object.keys(all), ['odd-1-GOOD.png']);
  // Every drawing and control is named for the accessibility tree.
  const unnamed = await page.$$eval('canvas, button, input, select', (nodes) => nodes.filter((node) =>
    !(node.getAttribute('aria-label') || node.textContent.trim() || (node.labels && node.labels.length))).length);
  assert.equal(unnamed, 0);
  const labels = await page.$$eval('.library[data-base="SAMPLE"] canvas', (nodes) => nodes.map((n) => n.getAttribute('role') + ' ' + n.getAttribute('aria-label')));
  assert.equal(labels[2], 'img Icon 3 DIAMOND');
  if (process.env.SCREENSHOT) await page.screenshot({ path: process.env.SCREENSHOT, fullPage: true });
  await page.close();
});

test('200 small pictures at once: all convert and the zip holds them all', async () => {
  const files = [];
  for (let i = 1; i <= 200; ++i) files.push(fixture(`P${String(i).padStart(3, '0')}.art`, randomArt(24 + (i % 9), 12, i)));
  const page = await openPage();
  await upload(page, '#picture-files', files);
  await converted(page, 200);
  await choose(page, { format: '/fw' });
  assert.equal(await page.$$eval('.card a.download', (links) => links.length), 200);
  await page.click('#download-all');
  const href = await page.$eval('#zip-link', (a) => a.getAttribute('href'));
  const zip = unzipSync(new Uint8Array(await linkBytes(page, href)));
  assert.equal(Object.keys(zip).length, 200);
  const native = nativeConvert(files[41], ['/fw']);
  assert.ok(Buffer.from(zip['P042.wpg']).equals(readFileSync(join(native.dir, 'P042.wpg'))));
  await page.close();
});

test('names from the disk never act on the programs, and same-named outputs stay apart', async () => {
  const art = randomArt(33, 7, 11);
  mkdirSync(join(work, 'in', 'one'));
  mkdirSync(join(work, 'in', 'two'));
  const names = ['-v.art', '-LOGO.ART', 'NOEXT', 'PREVIEW.gif'];
  const files = names.map((name) => fixture(name, art));
  files.push(fixture('one/ROSE.ART', art), fixture('two/ROSE.ART', randomArt(33, 7, 12)));
  const page = await openPage();
  await convertFiles(page, files, '/fw');
  const cards = await page.$$eval('.card', (cards) => cards.map((card) => ({
    name: card.dataset.name,
    summary: card.querySelector('.summary') ? card.querySelector('.summary').textContent : null,
    download: card.querySelector('a.download') ? card.querySelector('a.download').getAttribute('download') : null,
  })));
  for (const card of cards.slice(0, names.length)) {
    // A name without an extension is NAME.art to pubcvt: the native run reads that.
    let source = join(work, 'in', card.name);
    if (!card.name.includes('.')) copyFileSync(source, source += '.art');
    const native = nativeConvert(source, ['/fw'], true);
    assert.equal(native.status, 0, native.err);
    assert.equal(card.summary, native.out.split('\n').slice(2).join('\n').trim(), card.name);
    assert.equal(card.download, native.out.match(/ to (.*)\n/)[1]);
  }
  await page.click('#download-all');
  const href = await page.$eval('#zip-link', (a) => a.getAttribute('href'));
  const zip = unzipSync(new Uint8Array(await linkBytes(page, href)));
  assert.deepEqual(Object.keys(zip).sort(), ['-LOGO.wpg', '-v.wpg', 'NOEXT.wpg', 'PREVIEW.wpg', 'ROSE (2).wpg', 'ROSE.wpg']);
  assert.ok(!Buffer.from(zip['ROSE.wpg']).equals(Buffer.from(zip['ROSE (2).wpg'])));
  // Removing a card and adding a file converts only the new one.
  await page.click('.card .remove');
  assert.equal(await page.$$eval('.card', (nodes) => nodes.length), files.length - 1);
  await page.click('#clear-all');
  assert.equal(await page.$$eval('.card', (nodes) => nodes.length), 0);
  await page.close();
});

test('junk, empty and repeated libraries are judged by icopik', async () => {
  const dir = join(work, 'junk');
  mkdirSync(dir);
  writeFileSync(join(dir, 'JUNK.SDR'), Buffer.from('1234567'));
  writeFileSync(join(dir, 'JUNK.SHP'), Buffer.alloc(100, 0x41));
  writeFileSync(join(dir, 'EMPTY.SDR'), Buffer.alloc(0));
  writeFileSync(join(dir, 'EMPTY.SHP'), Buffer.alloc(0));
  // A sound library whose name starts with a blank, as icopik's command line could not take it.
  for (const ext of ['.SDR', '.SHP']) copyFileSync(join(ROOT, 'examples/PM/SAMPLE' + ext), join(dir, ' lead' + ext));
  const page = await openPage();
  await upload(page, '#library-files', ['JUNK.SDR', 'JUNK.SHP', 'EMPTY.SDR', 'EMPTY.SHP'].map((f) => join(dir, f)));
  await page.waitForFunction(() => document.querySelectorAll('.library').length === 2);
  await upload(page, '#library-files', [join(dir, 'JUNK.SDR'), join(dir, 'JUNK.SHP'), join(dir, ' lead.SDR'), join(dir, ' lead.SHP')]);
  await page.waitForFunction(() => document.querySelectorAll('.library').length === 3);
  await new Promise((resolve) => setTimeout(resolve, 300));
  const sections = await page.$$eval('.library', (nodes) => nodes.map((node) => ({
    base: node.dataset.base,
    error: node.querySelector('.error') ? node.querySelector('.error').textContent : null,
    why: node.querySelector('.why') ? node.querySelector('.why').textContent : null,
  })));
  assert.deepEqual(sections, [
    { base: 'JUNK', error: 'Bad record number in module ICOPIK', why: 'JUNK.SDR holds no icon records' },
    { base: 'EMPTY', error: 'Bad record number in module ICOPIK', why: 'EMPTY.SDR holds no icon records' },
    { base: ' lead', error: null, why: null },
  ]);
  assert.equal(await page.$$eval('.library[data-base=" lead"] .icon', (nodes) => nodes.length), 6);
  await page.close();
});

test('a zip archive: folders, a nested library, a member that is no picture and one too large', async () => {
  const rose = readFileSync(imagemagickArt('zrose.art', 'rose:'));
  const logo = randomArt(50, 20, 5);
  const archive = Buffer.from(zipSync({
    'disk1/ROSE.ART': rose,
    'disk1/sub/LOGO.art': logo,
    'disk2/ROSE.ART': randomArt(20, 5, 9),
    'disk1/lib/SAMPLE.sdr': readFileSync(join(ROOT, 'examples/PM/SAMPLE.SDR')),
    'disk1/lib/sample.SHP': readFileSync(join(ROOT, 'examples/PM/SAMPLE.SHP')),
    'disk1/README.TXT': new TextEncoder().encode('clip art'),
    'BOMB.ART': new Uint8Array(1000),
    '../../up.ART': randomArt(16, 4, 2),
  }));
  // BOMB.ART's central directory entry claims 100 MB: refused before a byte is inflated.
  for (let at = archive.length - 22; at > 0; --at) {
    if (archive.readUInt32LE(at) === 0x02014b50 && archive.toString('latin1', at + 46, at + 46 + 8) === 'BOMB.ART') {
      archive.writeUInt32LE(100000000, at + 24);
    }
  }
  const page = await openPage();
  await upload(page, '#picture-files', [fixture('DISK.zip', archive)]);
  await page.waitForFunction(() => document.querySelectorAll('.library').length === 1);
  await converted(page, 4);
  await choose(page, { format: '/fw' });
  assert.equal(await page.$eval('#archive-notes .archive', (node) => node.textContent),
    'DISK.zip: 4 ART pictures, 2 library files, 1 not an ART picture; BOMB.ART is larger than 64 MB: left out');
  assert.deepEqual(await page.$$eval('.card .name', (nodes) => nodes.map((node) => node.textContent)),
    ['disk1/ROSE.ART', 'disk1/sub/LOGO.art', 'disk2/ROSE.ART', '../../up.ART']);
  assert.equal(await page.$$eval('.library[data-base="SAMPLE"] .icon', (nodes) => nodes.length), 6);
  await page.click('#download-all');
  const href = await page.$eval('#zip-link', (a) => a.getAttribute('href'));
  const zip = unzipSync(new Uint8Array(await linkBytes(page, href)));
  // A member's ".." never takes its file out of the zip's folder.
  assert.deepEqual(Object.keys(zip).sort(), ['disk1/ROSE.wpg', 'disk1/sub/LOGO.wpg', 'disk2/ROSE.wpg', 'up.wpg']);
  const native = nativeConvert(join(work, 'in', 'zrose.art'), ['/fw']);
  assert.ok(Buffer.from(zip['disk1/ROSE.wpg']).equals(readFileSync(join(native.dir, 'zrose.wpg'))));
  await page.close();
});

test('the pool of workers gives one worker\'s results, in order, and outlives a worker that dies', async () => {
  const files = [];
  for (let i = 1; i <= 24; ++i) files.push(fixture(`Q${String(i).padStart(2, '0')}.art`, randomArt(100 + 7 * i, 40 + i, 100 + i)));
  const results = [];
  for (const query of ['?workers=1', '']) {
    const page = await openPage(query);
    await upload(page, '#picture-files', files);
    await converted(page, files.length);
    const cards = await page.$$eval('.card', (cards) => cards.map((card) => ({ name: card.dataset.name, link: card.querySelector('a.download').getAttribute('href') })));
    const bytes = [];
    for (const card of cards) bytes.push(card.name + ' ' + (await linkBytes(page, card.link)).toString('base64'));
    results.push(bytes);
    if (query === '') {
      assert.ok(await page.evaluate(() => pool.length) > 1, 'a pool of more than one worker');
      // A worker that dies: the job it ran fails with a plain message, and the pool goes on.
      const message = await page.evaluate(() => new Promise((resolve) => {
        const running = job('convert', { bytes: new Uint8Array(8), switches: ['/fw'] });
        const slot = pool.find((s) => s.current);
        slot.worker.onerror(new ErrorEvent('error', { message: 'stopped by the test' }));
        running.then(() => resolve('resolved'), (failure) => resolve(failure.message));
      }));
      assert.equal(message, 'the worker running it stopped (stopped by the test)');
      await choose(page, { format: '/fg' });
      assert.equal(await page.$$eval('.card a.download', (links) => links.length), files.length);
    }
    await page.close();
  }
  assert.deepEqual(results[1], results[0]);
  assert.deepEqual(results[0].map((entry) => entry.split(' ')[0]), files.map((file) => file.split('/').pop()));
});

test('memory stays flat: 20 changes of the choices on a 4000x4000 picture', async () => {
  const page = await openPage();
  await upload(page, '#picture-files', [fixture('HUGE.art', randomArt(4000, 4000, 77))]);
  await converted(page, 1);
  const heap = async () => {
    await page.evaluate(() => window.gc());
    return (await page.metrics()).JSHeapUsedSize;
  };
  // A large picture's preview is shrunk by a whole factor, each dot an average.
  await page.waitForFunction(() => document.querySelector('canvas.preview.shrunk, canvas.preview.enlarged'));
  assert.deepEqual(await page.$eval('canvas.preview', (c) => [c.width, c.className]), [236, 'preview shrunk']);
  const first = await heap();
  for (let i = 1; i <= 20; ++i) await choose(page, { format: i % 2 ? '/fg' : '/fn', reverse: i % 4 < 2 });
  const last = await heap();
  assert.ok(last <= first * 1.2, `JS heap ${first} bytes after the first conversion, ${last} after 20 more`);
  // Every blob URL but the card's own (its preview and its file) was revoked.
  const live = await page.evaluate(() => pictures.reduce((n, p) => n + p.urls.length, 0));
  assert.equal(live, 2);
  await page.close();
});

test('at home in a browser: served over HTTP, the sample, bad densities, the full-size view, narrow screens, every control named', async () => {
  const page = await openPage('', true);
  // A bad density is refused beside its field, and nothing runs until it is mended.
  await page.evaluate(() => {
    document.getElementById('x-density').value = '7x';
    document.getElementById('x-density').dispatchEvent(new Event('change'));
  });
  await page.click('#sample');
  await page.waitForFunction(() => document.querySelectorAll('.library .icon').length === 6);
  assert.equal(await page.$eval('#x-density-problem', (node) => node.textContent), 'a whole number from 1 to 65535');
  assert.equal(await page.$eval('.card .state', (node) => node.textContent), 'waiting');
  await page.evaluate(() => {
    document.getElementById('x-density').value = '';
    document.getElementById('x-density').dispatchEvent(new Event('change'));
  });
  await page.waitForFunction(() => document.querySelectorAll('.library .icon').length === 6);
  await converted(page, 1);
  // The sample's preview is enlarged by a whole factor, pixels kept square.
  await page.waitForFunction(() => document.querySelector('canvas.preview.shrunk, canvas.preview.enlarged'));
  const preview = await page.$eval('canvas.preview', (c) => ({ width: c.width, css: c.style.width, kind: c.className }));
  assert.deepEqual(preview, { width: 203, css: '203px', kind: 'preview enlarged' });
  await page.click('.preview-button');
  await page.waitForFunction(() => document.getElementById('viewer').open && document.getElementById('viewer-image').naturalWidth === 203);
  assert.equal(await page.$eval('#viewer-image', (img) => img.style.width), '203px');
  await page.click('.zoom[data-zoom="4"]');
  assert.equal(await page.$eval('#viewer-image', (img) => img.style.width), '812px');
  await page.click('#viewer-close');
  // Touch targets on a phone's screen.
  await page.setViewport({ width: 390, height: 844 });
  const low = await page.$$eval('button, select, input', (nodes) => nodes.filter((n) => n.offsetParent !== null && n.getBoundingClientRect().height < 44).map((n) => n.textContent || n.id));
  assert.deepEqual(low, []);
  await page.setViewport({ width: 1280, height: 800 });
  const unnamed = await page.$$eval('canvas, button, input, select', (nodes) => nodes.filter((node) =>
    !(node.getAttribute('aria-label') || node.textContent.trim() || (node.labels && node.labels.length))).map((node) => node.outerHTML.slice(0, 80)));
  assert.deepEqual(unnamed, []);
  await page.close();
});

test('the page\'s pubcvt gives the error numbers of every host', async () => {
  const { createRequire } = await import('node:module');
  const createPubcvt = createRequire(import.meta.url)(join(BUILD_WEB, 'pubcvt.js'));
  let err = '';
  const program = await createPubcvt({ noInitialRun: true, print: () => {}, printErr: (line) => { err += line + '\n'; }, quit: (status, e) => { throw e; } });
  try {
    program.callMain(['MISSING']);
  } catch {
    // exit(1) ends the run
  }
  assert.equal(err, "Error #2: Can't use: MISSING.art\n");
});
