// The page's icon libraries: icopik's own listing, judgement and copy,
// each icon drawn as pubcvt draws its picture.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, mkdirSync, mkdtempSync, copyFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { unzipSync, zipSync } from 'fflate';
import { ROOT, FIREFOX, PMICONS, work, fixture, nativeIcopik, pngParts, openPage, upload, choose, converted, archivesOpened,
  linkBytes, click, waitFor, waitForElement, waitForCount } from './support.mjs';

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
  writeFileSync(join(libraries, 'odd.sdr'),
    Buffer.concat([Buffer.from('GOOD\0\0\0\0\0\0\0\0\0\0\0\0'), Buffer.from('\x01BAD\x1b[2J\0\0\0\0\0\0\0\0', 'latin1')]));

  const page = await openPage();
  await upload(page, '#picture-files', [join(ROOT, 'examples/sample.art')]);
  await upload(page, '#library-files', ['SAMPLE.SDR', 'SAMPLE.SHP', 'odd.sdr', 'odd.shp'].map((f) => join(libraries, f)));
  await waitForCount(page, '.library', 2);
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
  const drawn = await page.$$eval('.library[data-base="SAMPLE"] canvas', (canvases) => canvases.map((shown) => {
    const canvas = Object.assign(document.createElement('canvas'), { width: shown.width, height: shown.height });
    canvas.getContext('2d').drawImage(shown, 0, 0);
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
  const previews = await page.$$eval('.library[data-base="odd"] .icon',
    (items) => items.map((item) => item.querySelector('canvas') ? 'drawn' : item.textContent.includes('no preview') ? 'no preview' : '?'));
  assert.deepEqual(previews, ['drawn', 'no preview']);

  // The copy: icopik.SDR and icopik.SHP as the native icopik writes them,
  // in a zip named after the icon, so that two copies never meet.
  const zipNames = new Set();
  for (const number of [1, 3, 6]) {
    const item = `.library[data-base="SAMPLE"] .icon[data-number="${number}"]`;
    await click(page, `${item} button.extract`);
    await waitForElement(page, `${item} a.extracted`);
    const download = await page.$eval(`${item} a.extracted`, (a) => a.getAttribute('download'));
    zipNames.add(download);
    const files = unzipSync(new Uint8Array(await linkBytes(page, `${item} a.extracted`)));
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
  await click(page, `${item3} button.save-picture`);
  await waitForElement(page, `${item3} a.saved`);
  assert.equal(await page.$eval(`${item3} a.saved`, (a) => a.getAttribute('download')), 'SAMPLE-3-DIAMOND.png');
  const png = pngParts(await linkBytes(page, `${item3} a.saved`));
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
  await click(page, '.library[data-base="odd"] button.all-icons');
  await waitForElement(page, '.library[data-base="odd"] a.all-saved');
  assert.equal(await page.$eval('.library[data-base="odd"] .saved-note', (node) => node.textContent),
    '1 icon saved; left out, no drawing: 2 \u263aBAD\u2190[2J');
  const all = unzipSync(new Uint8Array(await linkBytes(page, '.library[data-base="odd"] a.all-saved')));
  assert.deepEqual(Object.keys(all), ['odd-1-GOOD.png']);
  // Every drawing and control is named for the accessibility tree.
  const unnamed = await page.$$eval('canvas, button, input, select', (nodes) => nodes.filter((node) =>
    !(node.getAttribute('aria-label') || node.textContent.trim() || (node.labels && node.labels.length))).length);
  assert.equal(unnamed, 0);
  const labels = await page.$$eval('.library[data-base="SAMPLE"] canvas',
    (nodes) => nodes.map((n) => n.getAttribute('role') + ' ' + n.getAttribute('aria-label')));
  assert.equal(labels[2], 'img Icon 3 DIAMOND');
  // "Save as" names the icon and the format chosen.
  assert.equal(await page.$eval('.library[data-base="SAMPLE"] .icon[data-number="3"] button.save-picture', (b) => b.getAttribute('aria-label')),
    'Save as PNG: icon 3 DIAMOND');
  if (process.env.SCREENSHOT && !FIREFOX) {
    // The whole page in view, so that the progress bar is where it stands, not stuck to the screen's foot.
    await page.setViewport({ width: 800, height: await page.evaluate(() => document.documentElement.scrollHeight) });
    await page.screenshot({ path: process.env.SCREENSHOT, fullPage: true });
  }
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
  await waitForCount(page, '.library', 2);
  await upload(page, '#library-files', [join(dir, 'JUNK.SDR'), join(dir, 'JUNK.SHP'), join(dir, ' lead.SDR'), join(dir, ' lead.SHP')]);
  await waitForCount(page, '.library', 3);  // the repeated JUNK is judged before ' lead' is shown
  const sections = await page.$$eval('.library', (nodes) => nodes.map((node) => ({
    base: node.dataset.base,
    error: node.querySelector('.error') ? node.querySelector('.error').textContent : null,
    said: node.querySelector('details .said') ? [node.querySelector('details summary').textContent, node.querySelector('details .said').textContent] : null,
  })));
  // Plain words first, icopik's own line folded under them.
  assert.deepEqual(sections, [
    { base: 'JUNK', error: 'JUNK.SDR holds no icon records', said: ['What icopik said', 'Bad record number in module ICOPIK'] },
    { base: 'EMPTY', error: 'EMPTY.SDR holds no icon records', said: ['What icopik said', 'Bad record number in module ICOPIK'] },
    { base: ' lead', error: null, said: null },
  ]);
  assert.equal(await page.$$eval('.library[data-base=" lead"] .icon', (nodes) => nodes.length), 6);
  await page.close();
});

test('an icon saved as a picture is pmicons\' file of it, byte for byte, in every format and with reverse video', async () => {
  const page = await openPage();
  await upload(page, '#library-files', ['SAMPLE.SDR', 'SAMPLE.SHP'].map((file) => join(ROOT, 'examples/PM', file)));
  await waitForCount(page, '.library .icon', 6);
  for (const [format, reverse] of [['/fn', false], ['/ft', true], ['/fw', false], ['/fp', true], ['/fs', true], ['/fc', false]]) {
    await page.evaluate((format, reverse) => {
      document.getElementById('format').value = format;
      document.getElementById('reverse').checked = reverse;
    }, format, reverse);
    for (const number of [1, 4]) {
      const item = `.library .icon[data-number="${number}"]`;
      await click(page, `${item} button.save-picture`);
      await waitFor(page, `${item}'s picture in ${format}`, (item, format) => {
        const link = document.querySelector(`${item} a.saved`);
        const extension = { '/fn': '.png', '/ft': '.tif', '/fw': '.wpg', '/fp': '.pcx', '/fs': '.svg', '/fc': '.svg' }[format];
        return link && link.download.toLowerCase().endsWith(extension);
      }, item, format);
      const name = await page.$eval(`${item} a.saved`, (a) => a.getAttribute('download'));
      const dir = mkdtempSync(join(work, 'pmicons-'));
      const run = spawnSync(PMICONS, [format, ...(reverse ? ['/v'] : []), '--', join(ROOT, 'examples/PM/SAMPLE'), String(number), dir], { encoding: 'utf8' });
      assert.equal(run.status, 0, run.stderr);
      assert.equal(run.stdout.trim(), join(dir, name));
      assert.ok((await linkBytes(page, `${item} a.saved`)).equals(readFileSync(join(dir, name))), `${name} ${format}`);
    }
  }
  await page.close();
});

test('a library pairs across two drops, the same name from two archives is shown twice, and Remove and Clear take them', async () => {
  const sdr = readFileSync(join(ROOT, 'examples/PM/SAMPLE.SDR'));
  const shp = readFileSync(join(ROOT, 'examples/PM/SAMPLE.SHP'));
  const page = await openPage();
  await upload(page, '#library-files', [join(ROOT, 'examples/PM/SAMPLE.SDR')]);
  await waitForElement(page, '.waiting-half');
  assert.equal(await page.$eval('.waiting-half', (node) => node.innerText),
    'SAMPLE.SDR is here: waiting for SAMPLE.SHP, the library\'s other file (drop it too)');
  await upload(page, '#library-files', [join(ROOT, 'examples/PM/SAMPLE.SHP')]);
  await waitFor(page, 'the library paired', () => document.querySelectorAll('.library').length === 1 && !document.querySelector('.waiting-half'));
  const other = Buffer.from(sdr);
  other.write('OTHER', 0, 'latin1');
  await upload(page, '#picture-files', [fixture('A.zip', zipSync({ 'lib/SAMPLE.SDR': sdr, 'lib/SAMPLE.SHP': shp })),
    fixture('B.zip', zipSync({ 'lib/SAMPLE.SDR': other, 'lib/SAMPLE.SHP': shp }))]);
  await archivesOpened(page, 2);
  await waitForCount(page, '.library', 3);
  const titles = await page.$$eval('.library h3', (nodes) => nodes.map((node) => node.textContent).sort());
  assert.deepEqual(titles, ['A: lib/SAMPLE (SAMPLE.SDR, SAMPLE.SHP)', 'B: lib/SAMPLE (SAMPLE.SDR, SAMPLE.SHP)', 'SAMPLE (SAMPLE.SDR, SAMPLE.SHP)']);
  // With Invert ticked the drawings show as the saved pictures will be: white on black.
  await page.evaluate(() => {
    const reverse = document.getElementById('reverse');
    reverse.checked = true;
    reverse.dispatchEvent(new Event('change'));
  });
  assert.equal(await page.$eval('.library .icon canvas', (canvas) => getComputedStyle(canvas).filter), 'invert(1)');
  await click(page, '.library .remove');
  assert.equal(await page.$$eval('.library', (nodes) => nodes.length), 2);
  await click(page, '#clear-all');
  await click(page, '#clear-confirm');
  assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('.library, .archive').length, document.getElementById('clear-all').disabled]),
    [0, true]);
  await page.close();
});
