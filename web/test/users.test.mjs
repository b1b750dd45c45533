// The page as a person rescuing a box of disks meets it: every picture
// found counted once, plain words first, what is cleared said, the
// progress in view, notes a line an archive, a phone's layout and words,
// names that begin with what is seen, and files named as they are saved.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { zipSync, unzipSync } from 'fflate';
import { ROOT, BUILD_WEB, FIREFOX, randomArt, fixture, openPage, upload, converted, archivesOpened, previews, linkBytes,
  keepBack, click, waitFor, waitForElement, waitForCount } from './support.mjs';

const SAMPLE = readFileSync(join(ROOT, 'examples/sample.art'));
const LIBRARY = ['SAMPLE.SDR', 'SAMPLE.SHP'].map((file) => join(ROOT, 'examples/PM', file));
// A program as a disk has one: a DOS header and code, no archive in it.
const PROGRAM = Buffer.concat([Buffer.from('MZ'), Buffer.alloc(3000, 0x90)]);

// A stored member whose bytes no longer match its checksum.
function withBadChecksum(zip, bytes) {
  const out = Buffer.from(zip);
  out[out.indexOf(Buffer.from(bytes)) + 20] ^= 0x10;
  return out;
}

// A disk as users have them: pictures, a program, a text and a picture whose checksum fails.
function disk(seed) {
  const bad = randomArt(64, 12, seed);
  const files = { 'VIEWER.EXE': [PROGRAM, { level: 0 }], 'README.TXT': [Buffer.from('clip art'), { level: 0 }], 'CRC.ART': [bad, { level: 0 }] };
  for (let i = 1; i <= 3; ++i) files[`PIC${i}.ART`] = [randomArt(40 + i, 10, seed + i), { level: 6 }];
  return withBadChecksum(zipSync(files), bad);
}

// The note of each archive: its first line and the lines folded under it.
const notes = (page) => page.$$eval('#archive-notes .archive', (nodes) => nodes.map((node) => [...node.children].map((line) => line.textContent)));

// Waits until `selector`'s text is `text`.
const textIs = (page, selector, text) => waitFor(page, `${selector} to say "${text}"`,
  (selector, text) => document.querySelector(selector) && document.querySelector(selector).textContent === text, selector, text);

// True when the element is wholly on the screen as it is scrolled now.
const inView = (page, selector) => page.$eval(selector, (node) => {
  const box = node.getBoundingClientRect();
  return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
});

test('every picture found is counted: a member left out for its checksum is counted, linked and red, a program is an other file', async () => {
  const page = await openPage();
  await upload(page, '#picture-files', [fixture('DISK1.zip', disk(10)), fixture('EMPTY.art', new Uint8Array(0))]);
  await archivesOpened(page, 1);
  await converted(page, 5);
  await textIs(page, '#archive-notes .archive-summary', 'DISK1.zip: 3 ART pictures taken; 2 other files skipped; 1 left out');
  assert.deepEqual(await notes(page), [['DISK1.zip: 3 ART pictures taken; 2 other files skipped; 1 left out',
    'CRC.ART is damaged (its checksum does not match)']]);
  // converted + failed + left out = every picture found.
  assert.equal(await page.$eval('#progress-text', (node) => node.textContent), '3 converted, 1 failed, 1 left out');
  assert.deepEqual(await page.$eval('#progress', (node) => [node.value, node.max]), [5, 5]);
  // The line is a failure's red, as a card's is.
  assert.equal(await page.$eval('#archive-notes .error', (line) => getComputedStyle(line).color),
    await page.$eval('.card .error', (line) => getComputedStyle(line).color));
  // Linked beside the failed card; following the link unfolds the note to its line.
  assert.deepEqual(await page.$$eval('#failed-links a', (links) => links.map((a) => a.textContent)), ['EMPTY.art', 'CRC.ART']);
  assert.equal(await page.$eval('#archive-notes .archive', (note) => note.open), false);
  await click(page, '#failed-links a:nth-of-type(2)');
  assert.deepEqual(await page.$eval('#failed-links a:nth-of-type(2)', (a) => {
    const line = document.querySelector(a.getAttribute('href'));
    return [line.textContent, line.closest('details').open];
  }), ['CRC.ART is damaged (its checksum does not match)', true]);
  // A program dropped on its own is no archive: said without 7-Zip's own path to it.
  await upload(page, '#picture-files', [fixture('VIEWER.EXE', PROGRAM)]);
  await archivesOpened(page, 2);
  const said = (await notes(page))[1].join('\n');
  assert.ok(said.startsWith('VIEWER.EXE: not opened\nVIEWER.EXE is not an archive or disk image the page can read'), said);
  assert.ok(!said.includes('/archive/') && !said.includes('/in '), said);
  await page.close();
});

test('ten disks in a zip: a line each, no program as a failure, and the progress and the downloads in view', async () => {
  const disks = {};
  for (let i = 1; i <= 10; ++i) disks[`DISK${String(i).padStart(2, '0')}.ZIP`] = [disk(100 * i), { level: 0 }];
  const page = await openPage();
  await page.setViewport({ width: 1366, height: 900 });
  await upload(page, '#picture-files', [fixture('EMPTY.art', new Uint8Array(0))]);
  await converted(page, 1);
  await upload(page, '#picture-files', [fixture('BOX.zip', zipSync(disks))]);
  await archivesOpened(page, 11);
  await converted(page, 41);  // 30 taken, 10 left out and EMPTY.art
  const all = await notes(page);
  assert.equal(all[0][0], 'BOX.zip: 10 archives taken');
  for (const note of all.slice(1)) {
    assert.match(note[0], /^BOX\.zip\/DISK\d\d\.ZIP: 3 ART pictures taken; 2 other files skipped; 1 left out$/);
    assert.deepEqual(note.slice(1), ['DISK' + note[0].slice(12, 14) + '.ZIP/CRC.ART is damaged (its checksum does not match)']);
  }
  assert.ok(!all.flat().some((line) => line.includes('VIEWER')), 'a program said as an archive');
  // One line an archive, folded.
  const heights = await page.$$eval('#archive-notes .archive', (nodes) => nodes.map((node) =>
    node.getBoundingClientRect().height / parseFloat(getComputedStyle(node).fontSize)));
  assert.ok(heights.every((ems) => ems > 0.5 && ems < 2), `notes of ${heights.map((h) => h.toFixed(1)).join(', ')} ems`);
  assert.equal(await page.$eval('#progress-text', (node) => node.textContent), '30 converted, 1 failed, 10 left out');
  await page.evaluate(() => window.scrollTo(0, 0));
  assert.ok(await inView(page, '#progress-text') && await inView(page, '#download-all'), 'the progress or "Download all" off the screen');
  // Still in view with the cards scrolled under it.
  await page.$eval('.card:nth-child(20)', (card) => card.scrollIntoView());
  assert.ok(await inView(page, '#progress-text') && await inView(page, '#download-all'), 'the progress scrolled away with the cards');
  // A link to a card below takes the reader to it clear of the bar stuck at the top.
  await page.evaluate(() => window.scrollTo(0, 0));
  await click(page, '#first-failed');
  await waitFor(page, 'the page scrolled to the failed card', () => window.scrollY > 0);
  assert.ok(await page.$eval('.card.failed', (card) => card.getBoundingClientRect().top >=
    document.getElementById('progress-line').getBoundingClientRect().bottom), 'the card under the progress bar');
  await page.close();
});

test('on a phone the progress shows on the first screen once files are chosen, and icons are two a row', async () => {
  const page = await openPage();
  await page.setViewport({ width: 390, height: 844 });
  await upload(page, '#picture-files', [fixture('ROSE.art', SAMPLE)]);
  await converted(page, 1);
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  assert.ok(await inView(page, '#progress-text') && await inView(page, '#download-all'), 'the progress below the first screen');
  await upload(page, '#library-files', LIBRARY);
  await waitForCount(page, '.library .icon', 6);
  const boxes = await page.$$eval('.library .icon', (items) => items.map((item) => {
    const box = item.getBoundingClientRect();
    return { top: Math.round(box.top), left: box.left, width: box.width, height: box.height };
  }));
  assert.equal(boxes[0].top, boxes[1].top, 'the second icon below the first');
  assert.ok(boxes[2].top > boxes[0].top);
  assert.ok(boxes.every((box) => box.width > 150 && box.height < 330), JSON.stringify(boxes[0]));
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), 'the page wider than the phone');
  await page.close();
});

test('a library\'s half waits beside the chooser, in the words of the screen', async () => {
  // Firefox under WebDriver BiDi emulates no touch screen: there a pointer's words alone.
  for (const touch of FIREFOX ? [false] : [false, true]) {
    const page = await openPage();
    if (touch) await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
    await upload(page, '#library-files', LIBRARY);
    await waitForCount(page, '.library .icon', 6);
    await upload(page, '#library-files', [fixture('XMAS.SDR', readFileSync(LIBRARY[0]))]);
    await waitForElement(page, '.waiting-half');
    assert.deepEqual(await page.$eval('.waiting-half', (note) => [note.closest('.drop') === document.getElementById('library-files').closest('.drop'),
      note.getBoundingClientRect().top < document.querySelector('.library .icon').getBoundingClientRect().top, note.innerText]),
    [true, true, `XMAS.SDR is here: waiting for XMAS.SHP, the library's other file (${touch ? 'choose' : 'drop'} it too)`]);
    await page.close();
  }
});

test('"Clear the pictures" leaves the libraries; "Clear everything" asks first; the focus stays on the page', async () => {
  const page = await openPage();
  await click(page, '#sample');
  await waitForCount(page, '.library .icon', 6);
  await converted(page, 1);
  assert.deepEqual(await page.$$eval('#clear-pictures, #clear-all', (buttons) => buttons.map((b) => b.textContent)),
    ['Clear the pictures', 'Clear everything…']);
  await click(page, '#clear-pictures');
  assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('.card').length, document.querySelectorAll('.library').length,
    document.activeElement.id]), [0, 1, 'pictures-title']);
  await click(page, '#sample');
  await waitForCount(page, '.card a.download', 1);
  await click(page, '#clear-all');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('clear-dialog').open, document.getElementById('clear-question').textContent]),
    [true, 'Clear 1 picture and 1 library from the page? The files on your disk stay as they are.']);
  await click(page, '#clear-cancel');
  assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('.card').length, document.querySelectorAll('.library').length]), [1, 1]);
  await click(page, '#clear-all');
  await click(page, '#clear-confirm');
  assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('.card').length, document.querySelectorAll('.library').length,
    document.getElementById('clear-dialog').open, document.activeElement.id]), [0, 0, false, 'pictures-title']);
  await page.close();
});

test('with "Show only the failed" on, removing a card gives the focus to the next card shown', async () => {
  const page = await openPage();
  const files = [fixture('BAD1.art', new Uint8Array(3)), fixture('GOOD1.art', randomArt(20, 5, 1)), fixture('BAD2.art', new Uint8Array(4))];
  await upload(page, '#picture-files', files);
  await converted(page, 3);
  await click(page, '#only-failed');
  await click(page, '.card[data-name="BAD1.art"] .remove');
  assert.equal(await page.evaluate(() => document.activeElement.closest('.card').dataset.name), 'BAD2.art');
  await page.close();
});

test('a dropped folder\'s cards are in the order of their names, and an archive in it is named once', async () => {
  const page = await openPage();
  await page.evaluate((zip) => {
    const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const art = new Uint8Array([0, 0, 8, 0, 0, 0, 1, 0, 0xff, 0]);
    app.takeFiles(['P10.ART', 'sub/B.ART', 'P9.ART', 'a.art'].map((path) => ({ file: new File([art], path.split('/').pop()), path: 'disk/' + path }))
      .concat([{ file: new File([bytes(zip)], 'MORE.ZIP'), path: 'disk/MORE.ZIP' }]));
  }, Buffer.from(zipSync({ 'C.ART': SAMPLE })).toString('base64'));
  await archivesOpened(page, 2);
  await converted(page, 5);
  const names = await page.$$eval('.card .name', (nodes) => nodes.map((node) => node.textContent));
  assert.deepEqual(names.filter((name) => !name.includes('MORE')), ['disk/a.art', 'disk/P9.ART', 'disk/P10.ART', 'disk/sub/B.ART']);
  assert.deepEqual((await notes(page)).map((note) => note[0]), ['disk/: 4 ART pictures, 1 archive taken', 'disk/MORE.ZIP: 1 ART picture taken']);
  await page.close();
});

test('a hostile name is the same on its link, its download and in the zip', async () => {
  const names = ['<script>alert(1)</script>.ART', 'a "quoted" name.ART', 'tab\there.ART'];
  const members = {};
  names.forEach((name, i) => { members[name] = randomArt(16, 4, 50 + i); });
  const page = await openPage();
  await upload(page, '#picture-files', [fixture('HOSTILE.zip', zipSync(members))]);
  await archivesOpened(page, 1);
  await converted(page, names.length);
  const links = await page.$$eval('.card a.download', (links) => links.map((a) => [a.textContent, a.download]));
  await click(page, '#download-all');
  await waitFor(page, 'the zip of the batch', () => document.getElementById('zip-link').href.startsWith('blob:'));
  const entries = Object.keys(unzipSync(new Uint8Array(await linkBytes(page, '#zip-link'))));
  for (const [text, saved] of links) {
    assert.equal(text, 'Download ' + saved);
    assert.ok(!saved.includes('/'), `${saved} names a folder`);
    assert.ok(entries.some((entry) => entry.split('/').pop() === saved), `${saved} not in ${entries.join(' | ')}`);
  }
  await page.close();
});

test('a picture cut short shows a preview of the rows it has', async () => {
  const page = await openPage();
  const art = randomArt(40, 30, 9);
  await upload(page, '#picture-files', [fixture('CUT.art', art.subarray(0, 8 + 12 * 6))]);
  await converted(page, 1);
  await waitForElement(page, '.card canvas.preview');
  const [width, height] = await page.$eval('.card canvas.preview', (canvas) => [canvas.width, canvas.height]);
  assert.ok(Math.abs(height / width - 12 / 40) < 0.05, `a preview of ${width}x${height} for 40x12 rows`);
  await page.close();
});

test('all icons as pictures: the zip names its format, and what was saved is forgotten when the format changes', async () => {
  const page = await openPage();
  await upload(page, '#library-files', LIBRARY);
  await waitForCount(page, '.library .icon', 6);
  await click(page, '.library button.all-icons');
  await waitForElement(page, '.library a.all-saved');
  assert.deepEqual(await page.$eval('.library', (section) => [section.querySelector('.saved-note').textContent, section.querySelector('a.all-saved').download]),
    ['6 icons saved', 'SAMPLE-icons (PNG).zip']);
  await page.evaluate(() => {
    document.getElementById('format').value = '/fg';
    document.getElementById('format').dispatchEvent(new Event('change'));
  });
  assert.deepEqual(await page.$eval('.library', (section) => [section.querySelector('.saved-note').textContent, section.querySelector('a.all-saved')]),
    ['', null]);
  await click(page, '.library button.all-icons');
  await waitForElement(page, '.library a.all-saved');
  assert.equal(await page.$eval('.library a.all-saved', (a) => a.download), 'SAMPLE-icons (GIF).zip');
  await page.close();
});

test('"fit" shows a large picture in the middle of its frame, on a ground of its own', async () => {
  const page = await openPage();
  await page.setViewport({ width: 1366, height: 900 });
  await upload(page, '#picture-files', [fixture('WIDE.art', randomArt(3000, 1200, 31))]);
  await converted(page, 1);
  await previews(page, 1);
  await click(page, '.preview-button');
  await waitFor(page, 'the full-size view of the picture 3000 pixels wide, fitted',
    () => document.getElementById('viewer-image').naturalWidth === 3000 && document.getElementById('viewer-image').className === 'fit');
  const placed = await page.evaluate(() => {
    const image = document.getElementById('viewer-image').getBoundingClientRect();
    const frame = document.getElementById('viewer-frame');
    const box = frame.getBoundingClientRect();
    return { dx: Math.abs((image.left + image.right) / 2 - (box.left + box.right) / 2),
      dy: Math.abs((image.top + image.bottom) / 2 - (box.top + box.bottom) / 2),
      ground: getComputedStyle(frame).backgroundColor, paper: getComputedStyle(document.getElementById('viewer-image')).backgroundColor };
  });
  assert.ok(placed.dx < 2 && placed.dy < 2, `the picture ${placed.dx} px across and ${placed.dy} px down from the middle`);
  assert.notEqual(placed.ground, placed.paper);
  await page.close();
});

test('opened from the disk no manifest is asked for, nothing is logged as an error, and the page says it works offline', async () => {
  const errors = [];
  const page = await openPage();
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.reload();
  await waitForElement(page, 'body[data-ready=yes]');
  await click(page, '#sample');
  await converted(page, 1);
  assert.equal(await page.$('link[rel=manifest]'), null);
  assert.equal(await page.$eval('#works-offline', (node) => node.hidden), false);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the installed page takes the disks and archives the page reads, and says it works offline once its copy is complete', async () => {
  const manifest = JSON.parse(readFileSync(join(BUILD_WEB, 'manifest.webmanifest'), 'utf8'));
  const accepted = Object.values(manifest.file_handlers[0].accept).flat();
  const release = keepBack('/sevenzip.js');
  const page = await openPage('', { overHttp: true });
  const read = await page.evaluate(() => app.ARCHIVE_EXTENSIONS.map((ext) => '.' + ext));
  assert.deepEqual(read.filter((ext) => !accepted.includes(ext)), []);
  // The library chooser offers them too.
  const offered = await page.$eval('#library-files', (input) => input.accept.split(','));
  assert.deepEqual(read.filter((ext) => !offered.includes(ext)), []);
  // The copy is under way (7-Zip's script kept back): nothing said yet.
  await waitFor(page, 'the offline copy being made',
    () => navigator.serviceWorker.getRegistration().then((registration) => Boolean(registration && registration.installing)));
  assert.equal(await page.$eval('#works-offline', (node) => node.hidden), true);
  release();
  await waitFor(page, 'the page to say it works offline', () => !document.getElementById('works-offline').hidden);
  assert.ok(await page.evaluate(async () => Boolean(await caches.match('sevenzip.js'))), 'said before 7-Zip was kept');
  await page.close();
});
