// What the engine gives back, and when: jobs in the order they came, a
// batch's zip named after what was dropped and let go when the next is
// made, no preview of old choices on a card, and a library's addresses
// let go with it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT, randomArt, fixture, openPage, upload, converted, previews, archivesOpened, waitFor, waitForElement, click, openFullView } from './support.mjs';
import { repeatedZip, plainArt, countUrls } from './hostile.mjs';

test('a pool runs its jobs in the order they came', async () => {
  const page = await openPage();
  const order = await page.evaluate(async () => {
    const pool = app.makePool(self.WORKER_SOURCE, 1);
    const done = [];
    await Promise.all([0, 1, 2, 3, 4, 5].map((i) => pool.run('names', { names: ['N' + i] }, { limit: 60000 }).then(() => done.push(i))));
    pool.slots.forEach((slot) => slot.worker.terminate());
    return done;
  });
  assert.deepEqual(order, [0, 1, 2, 3, 4, 5]);
  await page.close();
});

test('"Download all" of two archives is named for neither, and each zip lets the one before it go', async () => {
  const zips = ['ONE', 'TWO'].map((name, i) => fixture(name + '.zip', repeatedZip([{ name: name + '.ART', bytes: randomArt(16, 4, 30 + i) }])));
  const page = await openPage('', { beforeLoad: countUrls });
  await upload(page, '#picture-files', zips);
  await archivesOpened(page, 2);
  await converted(page, 2);
  const live = [];
  let before = '';
  for (let round = 0; round < 3; ++round) {
    await click(page, '#download-all');
    await waitFor(page, 'a new zip', (before) => document.getElementById('zip-link').href.startsWith('blob:') &&
      document.getElementById('zip-link').href !== before, before);
    before = await page.$eval('#zip-link', (link) => link.href);
    live.push(await page.evaluate(() => window.liveBlobUrls.size));
  }
  assert.equal(await page.$eval('#zip-link', (link) => link.download), 'pictures (PNG).zip');
  assert.deepEqual(live, [live[0], live[0], live[0]], 'addresses held after each "Download all"');
  await page.close();
});

test('a preview of the choices before never lands on a card', async () => {
  const page = await openPage('?workers=1', { beforeLoad: () => {
    window.stalePreviews = 0;
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) {
          const card = node.closest && node.closest('.card');
          if (card && node.querySelector && node.querySelector('canvas.preview') && card.classList.contains('waiting')) window.stalePreviews += 1;
        }
      }
    }).observe(document, { subtree: true, childList: true });
    // Invert is ticked the moment the first preview is being made.
    new MutationObserver((changes, observer) => {
      if (document.body.dataset.previewing !== 'yes') return;
      observer.disconnect();
      const reverse = document.getElementById('reverse');
      reverse.checked = true;
      reverse.dispatchEvent(new Event('change'));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-previewing'] });
  } });
  await upload(page, '#picture-files', [fixture('BLACK.ART', plainArt(4000, 4000))]);
  await waitFor(page, 'Invert ticked during the first preview', () => document.getElementById('reverse').checked);
  await converted(page, 1);
  await previews(page, 1);
  assert.equal(await page.evaluate(() => window.stalePreviews), 0);
  // The preview shown is of the choices now: a black picture reversed is white.
  const greys = await page.$eval('.card canvas.preview', (shown) => {
    const canvas = Object.assign(document.createElement('canvas'), { width: shown.width, height: shown.height });
    canvas.getContext('2d').drawImage(shown, 0, 0);
    return [...new Set(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.filter((_, i) => i % 4 === 0))];
  });
  assert.deepEqual(greys, [255]);
  await page.close();
});

test('a library\'s Remove lets go every address its icons were given', async () => {
  const sample = ['SDR', 'SHP'].map((ext) => join(ROOT, `examples/PM/SAMPLE.${ext}`));
  const page = await openPage('', { beforeLoad: countUrls });
  const before = await page.evaluate(() => window.liveBlobUrls.size);
  await upload(page, '#library-files', sample);
  const item = (number) => `.library[data-base="SAMPLE"] .icon[data-number="${number}"]`;
  await click(page, item(1) + ' button.save-picture');
  await waitForElement(page, item(1) + ' a.saved');
  await click(page, item(2) + ' button.extract');
  await waitForElement(page, item(2) + ' a.extracted');
  await click(page, '.library[data-base="SAMPLE"] button.all-icons');
  await waitForElement(page, '.library[data-base="SAMPLE"] a.all-saved');
  assert.ok(await page.evaluate(() => window.liveBlobUrls.size) > before);
  await click(page, '.library[data-base="SAMPLE"] .remove');
  assert.equal(await page.evaluate(() => window.liveBlobUrls.size), before);
  assert.ok(readFileSync(sample[0]).length > 0);
  await page.close();
});

test('the full-size view holds one picture at a time and lets it go when closed', async () => {
  const page = await openPage('', { beforeLoad: countUrls });
  await page.select('#format', '/fw');  // a format the browser cannot show: the view makes its own file
  await upload(page, '#picture-files', [fixture('VIEW1.art', randomArt(64, 40, 61)), fixture('VIEW2.art', randomArt(32, 20, 62))]);
  await converted(page, 2);
  await previews(page, 2);
  const before = await page.evaluate(() => window.liveBlobUrls.size);
  for (const [name, width] of [['VIEW1.art', 64], ['VIEW2.art', 32]]) {
    await openFullView(page, `.card[data-name="${name}"] .preview-button`, width);
    assert.equal(await page.evaluate(() => window.liveBlobUrls.size), before + 1);
    await click(page, '#viewer-close');
    // The dialog says it closed in a task of its own: waited for.
    await waitFor(page, 'the closed view to let its picture go',
      (before) => window.liveBlobUrls.size === before && !document.getElementById('viewer-image').hasAttribute('src'), before);
  }
  await page.close();
});
