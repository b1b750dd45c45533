// The page as everyone meets it: axe-core finds nothing to fix in light
// and dark, on a desktop's screen and a phone's, with the sample's picture
// and library shown and the full-size view open. Firefox under WebDriver
// BiDi cannot switch the colour scheme: there the light one is judged, the
// dark one in chromium.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { zipSync } from 'fflate';
import { join } from 'node:path';
import { BUILD_WEB, FIREFOX, fixture, openPage, upload, converted, previews, archivesOpened, stopServer, click, waitFor, waitForCount,
  waitForElement, openFullView } from './support.mjs';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

test('axe-core reports no violation in light and dark, on a desktop and a phone', async () => {
  const page = await openPage();
  await click(page, '#sample');
  await waitForCount(page, '.library .icon', 6);
  // A failed card and an archive's note with a member left out (its checksum
  // made wrong), beside them, the note unfolded.
  const crc = new Uint8Array(64).fill(0x5a);
  const notes = Buffer.from(zipSync({ 'A.ART': new Uint8Array(9), 'B.TXT': new Uint8Array(1), 'C.ART': [crc, { level: 0 }] }));
  notes[notes.indexOf(Buffer.from(crc)) + 20] ^= 0x10;
  await upload(page, '#picture-files', [fixture('EMPTY.art', new Uint8Array(0)), fixture('NOTES.zip', notes)]);
  await archivesOpened(page, 1);
  await converted(page, 4);
  await previews(page, 1);
  await page.$eval('#archive-notes .archive', (note) => { note.open = true; });
  await page.evaluate(AXE);
  const found = [];
  const judge = async (what) => {
    // label-content-name-mismatch is one of axe's experimental rules: asked for by name.
    const rules = { 'label-content-name-mismatch': { enabled: true } };
    const violations = await page.evaluate(async (rules) => (await axe.run(document, { rules })).violations.map((v) =>
      `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`), rules);
    for (const violation of violations) found.push(`${what} ${violation}`);
  };
  for (const scheme of FIREFOX ? ['light'] : ['light', 'dark']) {
    if (!FIREFOX) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    for (const [width, height] of [[1366, 900], [390, 844]]) {
      await page.setViewport({ width, height });
      await judge(`${scheme} ${width}px`);
      await openFullView(page, '.preview-button', 203);
      await click(page, '.zoom[data-zoom="4"]');
      await judge(`${scheme} ${width}px, the full-size view at 4x`);
      await click(page, '#viewer-close');
      await click(page, '#clear-all');
      await judge(`${scheme} ${width}px, "Clear everything" asking`);
      await click(page, '#clear-cancel');
    }
  }
  assert.deepEqual(found, []);
  await page.close();
});

test('on a touch screen the page says choose, not drop, and links are as easy to hit as buttons',
  { skip: FIREFOX && 'Firefox under WebDriver BiDi emulates no touch screen' }, async () => {
    const page = await openPage();
    await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
    await click(page, '#sample');
    await converted(page, 1);
    const words = await page.$$eval('label[for$="-files"]', (labels) => labels.map((label) => label.innerText.trim().split(' ')[0]));
    assert.deepEqual(words, ['Choose', 'Choose']);
    const low = await page.$$eval('a, button, select, input', (nodes) => nodes.filter((n) => n.offsetParent !== null &&
      n.getBoundingClientRect().height < 44).map((n) => n.textContent || n.id));
    assert.deepEqual(low, []);
    await page.close();
  });

test('served over HTTP the page installs: a manifest with its file handler, and a second visit works with the network gone', async () => {
  const page = await openPage('', { overHttp: true });
  await waitForElement(page, 'link[rel=manifest]');
  const manifest = JSON.parse(readFileSync(join(BUILD_WEB, await page.$eval('link[rel=manifest]', (link) => link.getAttribute('href'))), 'utf8'));
  assert.deepEqual(manifest.file_handlers[0].accept['image/x-first-publisher-art'], ['.art']);
  await waitFor(page, 'the service worker to be ready', () => navigator.serviceWorker.ready.then(() => true));
  await waitFor(page, 'the page kept for offline', () => navigator.serviceWorker.controller !== null || caches.keys().then((keys) => keys.length > 0));
  stopServer();
  await page.reload();
  await waitFor(page, 'the page to be ready offline', () => document.body.dataset.ready === 'yes');
  await click(page, '#sample');
  await converted(page, 1);
  assert.equal(await page.$eval('.card a.download', (a) => a.getAttribute('download')), 'sample.png');
  await page.close();
});
