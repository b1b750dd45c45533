// Saves the web page's "All icons as pictures" of the sample library, in
// PNG, GIF, TIFF and SVG, at 72 and at unequal densities in reverse video, into
// tests/fixtures/page_icons/: the files pmicons must give byte for byte.
// Run by hand after `make web`: node tools/make_page_icon_fixtures.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { createRequire } from 'node:module';

const ROOT = resolve(new URL('..', import.meta.url).pathname);
const require = createRequire(join(ROOT, 'web/package.json'));
const puppeteer = require('puppeteer-core');
const { unzipSync } = require('fflate');

const CASES = [
  { folder: 'png', format: '/fn', x: '', y: '', reverse: false },
  { folder: 'gif', format: '/fg', x: '', y: '', reverse: false },
  { folder: 'tif-x300-y150-v', format: '/ft', x: '300', y: '150', reverse: true },
  { folder: 'svg', format: '/fs', x: '', y: '', reverse: false },
  { folder: 'svg-x150-y75-v', format: '/fs', x: '150', y: '75', reverse: true },
];

const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'], headless: true });
const page = await browser.newPage();
await page.goto('file://' + join(ROOT, 'build-web', 'index.html'));
await page.waitForSelector('body[data-ready=yes]');
await page.click('#sample');
await page.waitForFunction(() => document.querySelectorAll('.library .icon').length === 6);
for (const c of CASES) {
  await page.evaluate(({ format, x, y, reverse }) => {
    document.getElementById('format').value = format;
    document.getElementById('x-density').value = x;
    document.getElementById('y-density').value = y;
    document.getElementById('reverse').checked = reverse;
    document.getElementById('format').dispatchEvent(new Event('change'));
    document.querySelectorAll('a.all-saved').forEach((a) => a.remove());
  }, c);
  await page.waitForFunction(() => document.body.dataset.converting === 'no');
  await page.click('.library[data-base="SAMPLE"] button.all-icons');
  await page.waitForSelector('.library[data-base="SAMPLE"] a.all-saved');
  const base64 = await page.$eval('.library[data-base="SAMPLE"] a.all-saved', async (a) => {
    const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    return btoa(text);
  });
  const files = unzipSync(new Uint8Array(Buffer.from(base64, 'base64')));
  const folder = join(ROOT, 'tests/fixtures/page_icons', c.folder);
  mkdirSync(folder, { recursive: true });
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(folder, name), bytes);
  console.log(c.folder + ': ' + Object.keys(files).join(' '));
}
await browser.close();
