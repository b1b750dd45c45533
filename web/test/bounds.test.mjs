// The page in bounded memory and time whatever it is given: pictures too
// large to hold as pixels, a library of a few kilobytes naming hundreds of
// thousands of icons, archives of thousands of members, and archives given
// up while they unpack. Memory is read from the browser's own processes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { STEP_DEADLINE, ROOT, FIREFOX, fixture, openPage, upload, converted, previews, archivesOpened, pageProcessesMemory, waitFor, waitForElement,
  waitForCount, click } from './support.mjs';
import { repeatedZip, plainArt, startStallWatch } from './hostile.mjs';

const BROWSER_NAME = FIREFOX ? 'firefox' : 'chromium';
// Chromium's renderer holds the page and its workers; Firefox's content
// process holds the workers' unpacked files as well.
const MEMORY_BOUND = FIREFOX ? 2.5e9 : 1.5e9;

// The page's processes' largest resident memory while `work` runs.
async function peakMemoryOf(work) {
  let peak = pageProcessesMemory();
  const sampling = setInterval(() => { peak = Math.max(peak, pageProcessesMemory()); }, 50);
  try {
    await work();
  } finally {
    clearInterval(sampling);
  }
  return Math.max(peak, pageProcessesMemory());
}

function assertBounded(peak, what) {
  console.log(`${BROWSER_NAME}: ${what}: the page's processes peaked at ${(peak / 1e6).toFixed(0)} MB`);
  assert.ok(peak < MEMORY_BOUND, `${what}: the page's processes reached ${(peak / 1e6).toFixed(0)} MB`);
}

// Every cell of the canvas `selector` (its grey), read back through a 2d canvas.
async function canvasGreys(page, selector) {
  return page.$eval(selector, (shown) => {
    const canvas = Object.assign(document.createElement('canvas'), { width: shown.width, height: shown.height });
    canvas.getContext('2d').drawImage(shown, 0, 0);
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return [...new Set(pixels.filter((_, i) => i % 4 === 0))];
  });
}

// (Old previews drew each picture whole: 8000 by 8000 is 256 MB of pixels,
// twice, in each of the pool's workers at once.)
test('previews in bounded memory: eight black pictures of 8000 by 8000 from a zip of kilobytes, and a tall white one', async () => {
  const members = [{ name: 'S1.ART', bytes: plainArt(8000, 8000) }];
  for (let i = 2; i <= 8; ++i) members.push({ name: `S${i}.ART`, same: 'S1.ART' });
  members.push({ name: 'TALL.ART', bytes: plainArt(800, 12000, true) });
  const page = await openPage();
  await page.select('#format', '/fb');
  const peak = await peakMemoryOf(async () => {
    await upload(page, '#picture-files', [fixture('SQUARES.zip', repeatedZip(members))]);
    await archivesOpened(page, 1);
    await converted(page, 9);
    await previews(page, 9);
  });
  assertBounded(peak, 'nine pictures of 64 MB of pixels each, or more');
  // Each preview is the picture's shape at the box's size, every dot its grey.
  assert.deepEqual(await page.$eval('.card[data-name="S1.ART"] canvas.preview', (c) => [c.width, c.height]), [240, 240]);
  assert.deepEqual(await canvasGreys(page, '.card[data-name="S1.ART"] canvas.preview'), [0]);
  assert.deepEqual(await page.$eval('.card[data-name="TALL.ART"] canvas.preview', (c) => [c.width, c.height]), [16, 240]);
  assert.deepEqual(await canvasGreys(page, '.card[data-name="TALL.ART"] canvas.preview'), [255]);
  await page.close();
});

test('a library of 5 kB naming 300,000 icons with 20,000 shapes: listed in pieces, the page never held up', async () => {
  const shapes = readFileSync(join(ROOT, 'examples/PM/SAMPLE.SHP'));
  const names = Buffer.alloc(300000 * 16, 0);
  for (let i = 0; i < 300000; ++i) names.write(`ICON${i}`, i * 16, 'latin1');
  const shp = Buffer.alloc(20000 * 577);
  for (let i = 0; i < 20000; ++i) shapes.copy(shp, i * 577, 0, 577);
  const zip = fixture('MANY.zip', repeatedZip([{ name: 'MANY.SDR', bytes: names }, { name: 'MANY.SHP', bytes: shp }]));
  const page = await openPage();
  await page.evaluate(startStallWatch);
  const peak = await peakMemoryOf(async () => {
    await upload(page, '#library-files', [zip]);
    await waitForElement(page, '.library[data-base="MANY"] li.more');
    // The first piece comes in a few frames; once it is there, no more come
    // until the list's end is scrolled into view.
    await waitFor(page, 'the first piece of icons', () => document.querySelectorAll('.library .icon').length >= 100);
    const first = await page.$$eval('.library .icon', (items) => items.length);
    assert.ok(first >= 100 && first <= 500, `${first} icons at first`);
    // Only the icons the shape file holds are listed.
    assert.match(await page.$eval('.library button.more-icons', (b) => b.textContent), / of 20000 shown\)$/);
    await page.$eval('.library li.more', (item) => item.scrollIntoView());
    await waitFor(page, 'the next piece of icons drawn', (first) => document.querySelectorAll('.library .icon canvas').length > first, first);
  });
  assertBounded(peak, 'a library of 300,000 names');
  const stall = await page.evaluate(() => window.longestStall);
  console.log(`${BROWSER_NAME}: the longest stall of the page's thread: ${stall.toFixed(0)} ms`);
  // Pieces keep each task near 50 ms on an idle machine (the figure above);
  // a busy machine of two cores stretches them past 100 ms. The bound is
  // the fault's: a list made in one task held the thread for seconds.
  assert.ok(stall <= 1000, `the page's thread was held up ${stall.toFixed(0)} ms`);
  await page.close();
});

test('a library job that fails says so in its section, lets its bytes and name go, and the other library of the drop is shown', async () => {
  const sample = ['SDR', 'SHP'].map((ext) => readFileSync(join(ROOT, `examples/PM/SAMPLE.${ext}`)));
  const zip = fixture('TWOLIBS.zip', repeatedZip([{ name: 'SLOW.SDR', bytes: sample[0] }, { name: 'SLOW.SHP', bytes: sample[1] },
    { name: 'SAMPLE.SDR', bytes: sample[0] }, { name: 'SAMPLE.SHP', bytes: sample[1] }]));
  const page = await openPage();
  // SLOW's job is given no time at all: it runs past its limit.
  await page.evaluate(() => {
    const { run } = app.pictureWorkers;
    app.pictureWorkers.run = (kind, data, options) => run(kind, data, kind === 'library' && data.base === 'SLOW' ? { ...options, limit: 1 } : options);
  });
  await upload(page, '#library-files', [zip]);
  await waitForCount(page, '.library', 2);
  assert.match(await page.$eval('.library[data-base="SLOW"] .error', (line) => line.textContent),
    /^SLOW\.SDR and SLOW\.SHP could not be read: it ran past its time limit/);
  assert.equal(await page.$$eval('.library[data-base="SAMPLE"] .icon', (items) => items.length), 6);
  await click(page, '.library[data-base="SAMPLE"] .remove');
  assert.equal(await page.evaluate(() => app.bytesHeld()), 0);
  // Dropped again, with its time (the page loaded afresh), it is shown.
  await page.reload({ timeout: STEP_DEADLINE });
  await waitFor(page, 'the page to be ready', () => document.body.dataset.ready === 'yes');
  await upload(page, '#library-files', [zip]);
  await waitForCount(page, '.library[data-base="SLOW"] .icon', 6);
  await page.close();
});

test('an archive\'s time grows with its members: 3,000 members unpack, and one cut short gives what it unpacked', async () => {
  const members = [{ name: 'FIRST.ART', bytes: plainArt(16, 4) }, { name: 'README.TXT', bytes: Buffer.from('x') }];
  for (let i = 1; i < 3000; ++i) members.push({ name: `NOTE${i}.TXT`, same: 'README.TXT' });
  members.push({ name: 'LAST.ART', same: 'FIRST.ART' });
  const page = await openPage();
  await upload(page, '#picture-files', [fixture('THOUSANDS.zip', repeatedZip(members))]);
  await archivesOpened(page, 1);
  await converted(page, 2);
  assert.equal(await page.$eval('#archive-notes .archive-summary', (note) => note.textContent),
    'THOUSANDS.zip: 2 ART pictures taken; 3000 other files skipped');

  // Its worker stops after two members: those two are taken, a line for the rest.
  const pictures = [];
  for (let i = 1; i <= 30; ++i) pictures.push({ name: `P${String(i).padStart(2, '0')}.ART`, bytes: plainArt(16 + i, 4) });
  await page.evaluate(async () => {
    const pool = await app.loadArchiveWorkers();
    const { run } = pool;
    pool.run = (kind, data, options) => {
      if (kind !== 'unpack') return run(kind, data, options);
      let pieces = 0;
      const onPiece = (piece) => {
        options.onPiece(piece);
        if (++pieces === 2) pool.slots.find((slot) => slot.current).worker.onerror({ preventDefault() {}, message: 'stopped here' });
      };
      return run(kind, data, { ...options, onPiece });
    };
  });
  await upload(page, '#picture-files', [fixture('CUT.zip', repeatedZip(pictures))]);
  await archivesOpened(page, 2);
  await converted(page, 32);  // the 28 not unpacked are counted as left out
  assert.deepEqual(await page.$$eval('#archive-notes .archive:last-child > *', (lines) => lines.map((line) => line.textContent)),
    ['CUT.zip: 2 ART pictures taken', '28 members of CUT.zip not unpacked: the worker running it stopped (stopped here)']);
  assert.deepEqual(await page.$$eval('.card .name', (names) => names.map((name) => name.textContent)), ['FIRST.ART', 'LAST.ART', 'P01.ART', 'P02.ART']);
  await page.close();
});

test('Clear while an archive unpacks: none of its members come, its bytes are let go, and the same archive is taken again', async () => {
  const zeros = new Uint8Array(63 * 1000 * 1000);
  const members = [{ name: 'Z01.ART', bytes: zeros }];
  for (let i = 2; i <= 15; ++i) members.push({ name: `Z${String(i).padStart(2, '0')}.ART`, same: 'Z01.ART' });
  const zip = fixture('UNPACKING.zip', repeatedZip(members));
  const page = await openPage();
  await upload(page, '#picture-files', [zip]);
  // Cleared once the page has set room aside for its members.
  await waitFor(page, 'room set aside for the members', () => app.bytesHeld() > 0);
  await click(page, '#clear-pictures');
  await waitFor(page, 'every worker idle', async () => (await app.archiveWorkers).busy() === 0 && app.pictureWorkers.busy() === 0);
  await page.evaluate(() => app.dropsTaken);
  assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('.card').length, document.querySelectorAll('#archive-notes .archive').length,
    app.bytesHeld()]), [0, 0, 0]);
  await upload(page, '#picture-files', [zip]);
  await archivesOpened(page, 1);
  assert.equal(await page.$eval('#archive-notes .archive-summary', (note) => note.textContent), 'UNPACKING.zip: 15 ART pictures taken');
  await page.close();
});
