// The page's engine: the pool of workers, jobs that fail alone, results
// that follow the choices, addresses and memory given back, and the page
// at home in a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { unzipSync } from 'fflate';
import { countUrls } from './hostile.mjs';
import { BUILD_WEB, FIREFOX, STEP_DEADLINE, randomArt, fixture, nativeFile, sameFile, openPage, upload, choose, converted, previews, linkBytes,
  pageProcessesMemory, click, waitFor, waitForElement, waitForCount, openFullView } from './support.mjs';

test('the pool gives one worker\'s results, in order, and a dying and a hanging worker each fail their job alone', async () => {
  const files = [];
  for (let i = 1; i <= 24; ++i) files.push(fixture(`Q${String(i).padStart(2, '0')}.art`, randomArt(100 + 7 * i, 40 + i, 100 + i)));
  const results = [];
  for (const query of ['?workers=1', '']) {
    const page = await openPage(query);
    await upload(page, '#picture-files', files);
    await converted(page, files.length);
    const names = await page.$$eval('.card', (cards) => cards.map((card) => card.dataset.name));
    const bytes = [];
    for (const [i, name] of names.entries()) bytes.push(name + ' ' + (await linkBytes(page, '.card a.download', i)).toString('base64'));
    results.push(bytes);
    if (query === '') {
      assert.ok(await page.evaluate(() => app.pictureWorkers.slots.length) > 1, 'a pool of more than one worker');
      // A worker that dies: its job fails with a plain message, the others go on.
      const died = await page.evaluate(async () => {
        const sample = new Blob([new Uint8Array([0, 0, 8, 0, 0, 0, 1, 0, 0, 0])]);
        const jobs = [1, 2, 3].map(() => app.pictureJob('convert', { source: sample, name: 'X.art', switches: ['/fw'] }, 0));
        app.pictureWorkers.slots.find((slot) => slot.current).worker.onerror(new ErrorEvent('error', { message: 'stopped by the test' }));
        return Promise.all(jobs.map((job) => job.then(() => 'done', (failure) => failure.message)));
      });
      assert.deepEqual(died.sort(), ['done', 'done', 'the worker running it stopped (stopped by the test)']);
      // A job past its time: its worker is ended and replaced, the next job runs.
      const hung = await page.evaluate(async () => {
        const bytes = new Uint8Array(8 + 500 * 4000);
        bytes.set([0, 0, 0xa0, 0x0f, 0, 0, 0xa0, 0x0f]);
        const data = { source: new Blob([bytes]), switches: ['/fg'], box: 240 };
        const slow = app.pictureWorkers.run('preview', data, { limit: 1 });
        const next = app.pictureJob('preview', data, bytes.length);
        return Promise.all([slow, next].map((job) => job.then((result) => (result.thumbnail ? 'a preview' : 'none'), (failure) => failure.message)));
      });
      assert.deepEqual(hung, ['it ran past its time limit (0.0 s)', 'a preview']);
      await choose(page, { format: '/fg' });
      assert.equal(await page.$$eval('.card a.download', (links) => links.length), files.length);
    }
    await page.close();
  }
  assert.deepEqual(results[1], results[0]);
  assert.deepEqual(results[0].map((entry) => entry.split(' ')[0]), files.map((file) => file.split('/').pop()));
});

test('a card whose job fails says so and is not left waiting, and every card ends with the file of the last choices', async () => {
  const arts = Array.from({ length: 40 }, (_, i) => randomArt(300 + i, 200, 300 + i));
  const page = await openPage();
  await upload(page, '#picture-files', arts.map((art, i) => fixture(`C${String(i).padStart(2, '0')}.art`, art)));
  // The choices change while the first results come back.
  await waitForElement(page, '.card a.download');
  await choose(page, { format: '/fp', reverse: true });
  for (let i = 0; i < arts.length; ++i) {
    assert.ok(sameFile(await linkBytes(page, '.card a.download', i), nativeFile(arts[i], ['/fp', '/v'])), `card ${i}`);
  }
  // Every worker dies under its job: the cards fail, none is counted waiting.
  await page.evaluate(() => {
    document.getElementById('format').value = '/fw';
    document.getElementById('format').dispatchEvent(new Event('change'));
    for (const slot of app.pictureWorkers.slots) if (slot.current) slot.worker.onerror(new ErrorEvent('error', { message: 'test' }));
  });
  await converted(page, arts.length);
  const text = await page.$eval('#progress-text', (node) => node.textContent);
  assert.match(text, /^\d+ converted, [1-9]\d* failed$/);
  assert.ok((await page.$$eval('.card .error', (nodes) => nodes.map((node) => node.textContent)))
    .every((line) => line === 'pubcvt could not convert it: the worker running it stopped (test)'));
  await page.close();
});

// The page's processes' memory once a round is cleared, looked at until
// the browser has handed back what it will (chromium's collector run at
// each look): the first round's until it falls no more, a later round's
// until it is within the bound of the `first`, or the deadline.
async function memoryAfterRound(page, first) {
  const deadline = Date.now() + STEP_DEADLINE;
  let last = Infinity;
  for (;;) {
    if (!FIREFOX) await page.evaluate(() => window.gc());
    const bytes = pageProcessesMemory();
    const settled = first === undefined ? bytes >= last : bytes <= 1.25 * first;
    if (settled || Date.now() > deadline) return Math.min(bytes, last);
    last = bytes;
    await new Promise((resolve) => setTimeout(resolve, 100));  // the next look
  }
}

test('memory and addresses are given back: rounds of pictures, each followed by "Clear the pictures"', async () => {
  const files = Array.from({ length: 150 }, (_, i) => fixture(`M${String(i).padStart(3, '0')}.art`, randomArt(64 + (i % 50), 48, 900 + i)));
  const page = await openPage('', { beforeLoad: countUrls });
  const kept = await page.evaluate(() => window.liveBlobUrls.size);  // the workers' scripts
  const rounds = [];
  for (let round = 0; round < 4; ++round) {
    await upload(page, '#picture-files', files);
    await converted(page, files.length);
    // Follow every link and open a viewer, as a user would, then clear.
    await page.evaluate(() => document.querySelectorAll('.card a.download').forEach((link) => link.dispatchEvent(new Event('focus'))));
    await previews(page, 1);
    await page.$eval('.preview-button', (button) => button.scrollIntoView());
    await click(page, '.preview-button');
    await click(page, '#viewer-close');
    assert.ok(await page.evaluate(() => window.liveBlobUrls.size) >= kept + files.length);
    await click(page, '#clear-pictures');
    assert.equal(await page.evaluate(() => window.liveBlobUrls.size), kept, 'addresses left after "Clear the pictures"');
    rounds.push(await memoryAfterRound(page, rounds[0]));
  }
  const growth = rounds[rounds.length - 1] / rounds[0];
  console.log(`${FIREFOX ? 'firefox' : 'chromium'}: the page's processes after each round: ${rounds.map((bytes) => (bytes / 1e6).toFixed(0)).join(', ')} MB`);
  assert.ok(growth <= 1.25, `memory grew ${growth.toFixed(2)}x from the first round to the last`);
  await page.close();
});

test('at home in a browser: served over HTTP, the sample, bad densities, the full-size view, narrow screens, every control named', async () => {
  const page = await openPage('', { overHttp: true });
  // A bad density is refused beside its field, and nothing runs until it is mended.
  await page.evaluate(() => {
    document.getElementById('x-density').value = '7x';
    document.getElementById('x-density').dispatchEvent(new Event('change'));
  });
  await click(page, '#sample');
  await waitForCount(page, '.library .icon', 6);
  assert.equal(await page.$eval('#x-density-problem', (node) => node.textContent), 'a whole number from 1 to 65535');
  assert.equal(await page.$eval('.card .state', (node) => node.textContent), 'waiting for a valid resolution');
  assert.equal(await page.$eval('#progress-text', (node) => node.textContent), '0 converted, 0 failed, 1 waiting: waiting for a valid resolution');
  await page.evaluate(() => {
    document.getElementById('x-density').value = '';
    document.getElementById('x-density').dispatchEvent(new Event('change'));
  });
  await converted(page, 1);
  await previews(page, 1);
  // The sample's preview is enlarged by a whole factor, pixels kept square.
  const preview = await page.$eval('canvas.preview', (c) => ({ width: c.width, css: c.style.width, kind: c.className }));
  assert.deepEqual(preview, { width: 203, css: '203px', kind: 'preview enlarged' });
  await openFullView(page, '.preview-button', 203);
  assert.equal(await page.$eval('#viewer-image', (img) => img.style.width), '203px');
  await click(page, '.zoom[data-zoom="4"]');
  assert.equal(await page.$eval('#viewer-image', (img) => img.style.width), '812px');
  await click(page, '#viewer-close');
  // A bad field later: the card is out of date, what it has is still saved
  // (named after the format it is in), an icon on its own is not saved with it.
  await page.evaluate(() => {
    document.getElementById('y-density').value = '0';
    document.getElementById('y-density').dispatchEvent(new Event('change'));
    document.getElementById('format').value = '/fw';
    document.getElementById('format').dispatchEvent(new Event('change'));
  });
  assert.equal(await page.$eval('.card .held', (node) => node.textContent), 'Out of date: waiting for a valid resolution');
  await click(page, '#download-all');
  await waitFor(page, 'the zip of the pictures', () => document.getElementById('zip-link').href.startsWith('blob:'));
  assert.equal(await page.$eval('#zip-link', (a) => a.download), 'pictures (PNG).zip');
  // The library's icons with it, in the format of the pictures beside them.
  assert.deepEqual(Object.keys(unzipSync(new Uint8Array(await linkBytes(page, '#zip-link')))), ['sample.png',
    ...['1-DISC', '2-CHECKER', '3-DIAMOND', '4-FRAME', '5-CROSS', '6-HATCH'].map((icon) => `SAMPLE/SAMPLE-${icon}.png`)]);
  await click(page, '.library .icon[data-number="1"] button.save-picture');
  await waitForElement(page, '.library .icon[data-number="1"] .error');
  assert.equal(await page.$eval('.library .icon[data-number="1"] .error', (node) => node.textContent),
    'Not saved: the resolution is not a whole number from 1 to 65535');
  await page.evaluate(() => {
    document.getElementById('y-density').value = '';
    document.getElementById('y-density').dispatchEvent(new Event('change'));
  });
  await converted(page, 1);
  assert.equal(await page.$('.card .held'), null);
  assert.equal(await page.$eval('.card a.download', (a) => a.download), 'sample.wpg');
  // Touch targets on a phone's screen.
  await page.setViewport({ width: 390, height: 844 });
  const low = await page.$$eval('button, select, input',
    (nodes) => nodes.filter((n) => n.offsetParent !== null && n.getBoundingClientRect().height < 44).map((n) => n.textContent || n.id));
  assert.deepEqual(low, []);
  await page.setViewport({ width: 1280, height: 800 });
  const unnamed = await page.$$eval('canvas, button, input, select', (nodes) => nodes.filter((node) =>
    !(node.getAttribute('aria-label') || node.textContent.trim() || (node.labels && node.labels.length))).map((node) => node.outerHTML.slice(0, 80)));
  assert.deepEqual(unnamed, []);
  await page.close();
});

test('previews and the full-size view: a large picture shrunk by averages and opened fitted, a small one fitted by whole factors', async () => {
  const page = await openPage('?workers=1');
  await upload(page, '#picture-files', [fixture('HUGE.art', randomArt(4000, 4000, 77)), fixture('TINY.art', randomArt(16, 16, 78))]);
  await converted(page, 2);
  await previews(page, 2);
  assert.deepEqual(await page.$eval('.card[data-name="HUGE.art"] canvas.preview', (c) => [c.width, c.className]), [240, 'preview shrunk']);
  await openFullView(page, '.card[data-name="HUGE.art"] .preview-button', 4000);
  assert.equal(await page.$eval('#viewer-image', (img) => img.className), 'fit');
  await click(page, '#viewer-close');
  await openFullView(page, '.card[data-name="TINY.art"] .preview-button', 16);
  assert.equal(await page.$eval('#viewer-image', (img) => img.style.width), '16px');
  await click(page, '.zoom[data-zoom="0"]');
  const width = Number((await page.$eval('#viewer-image', (img) => img.style.width)).replace('px', ''));
  assert.ok(width > 64 && width % 16 === 0, `fit gave ${width} px`);
  await page.close();
});

test('the page\'s pubcvt gives the error numbers of every host', { skip: FIREFOX && 'the program runs in Node here, not in a browser' }, async () => {
  const createPubcvt = createRequire(import.meta.url)(join(BUILD_WEB, 'pubcvt.js'));
  let err = '';
  const program = await createPubcvt({ noInitialRun: true, wasmBinary: readFileSync(join(BUILD_WEB, 'pubcvt.wasm')),
    print: () => {}, printErr: (line) => { err += line + '\n'; }, quit: (status, e) => { throw e; } });
  try {
    program.callMain(['MISSING']);
  } catch {
    // exit(1) ends the run
  }
  assert.equal(err, "Error #2: Can't use: MISSING.art\n");
});
