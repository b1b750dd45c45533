// The page's pictures: every download byte for byte what the native pubcvt
// writes for the same command line, its messages on the cards, names from
// the disk that never act on the program, and the batch's zip.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdirSync, copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { unzipSync } from 'fflate';
import { ROOT, work, randomArt, fixture, imagemagickArt, nativeConvert, nativeFile, sameFile, openPage, upload, choose, convertFiles,
  converted, previews, linkBytes, click, waitFor, waitForElement } from './support.mjs';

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
  for (const format of ['/fw', '/ft', '/fb', '/fr', '/fi', '/fg', '/fp', '/fn', '/fs', '/fc']) {
    for (const reverse of [false, true]) {
      for (const [x, y] of [['', ''], ['300', '150']]) {
        await choose(page, { format, x, y, reverse });
        await previews(page, files.length);
        const switches = [format, ...(x ? ['/x' + x, '/y' + y] : []), ...(reverse ? ['/v'] : [])];
        const cards = await page.$$eval('.card', (cards) => cards.map((card) => ({
          name: card.dataset.name,
          summary: card.querySelector('.summary').textContent,
          download: card.querySelector('a.download').getAttribute('download'),
          preview: card.querySelector('canvas.preview') !== null,
        })));
        assert.equal(cards.length, files.length);
        for (const [i, card] of cards.entries()) {
          const native = nativeConvert(join(work, 'in', card.name), switches);
          assert.equal(native.status, 0, native.err);
          const summary = native.out.split('\n').slice(2).join('\n').trim();
          assert.equal(card.summary, summary, `${card.name} ${switches.join(' ')}`);
          const outputName = summary.match(/ to (.*)\n/)[1];
          assert.equal(card.download, outputName);
          assert.ok(card.preview, 'a preview');
          const pageFile = await linkBytes(page, '.card a.download', i);
          assert.ok(sameFile(pageFile, readFileSync(join(native.dir, outputName))),
            `${card.name} ${switches.join(' ')}: the page's file differs from the native one`);
        }
      }
    }
  }
  await page.close();
});

test('error cards lead with a plain sentence, the native message under it, and the other files carry on', async () => {
  const good = randomArt(40, 9, 3);
  const files = [
    fixture('NOTART.art', new TextEncoder().encode('not a picture at all')),
    fixture('TRUNC.art', good.subarray(0, good.length - 7)),
    fixture('EMPTY.art', new Uint8Array(0)),
    fixture('NARROW.art', new Uint8Array([0, 0, 0, 0, 0, 0, 5, 0])),
    fixture('GOOD.art', good),
  ];
  const page = await openPage();
  await convertFiles(page, files, '/fw');
  // The card's own words first (red), pubcvt's line folded under "What pubcvt said".
  const cards = await page.$$eval('.card', (cards) => cards.map((card) => ({
    name: card.dataset.name,
    lead: card.querySelector('.error') ?
      [card.querySelector('.error').previousElementSibling.className === 'remove', card.querySelector('.error').textContent] : null,
    said: card.querySelector('details .said') ? [card.querySelector('details summary').textContent, card.querySelector('details .said').textContent] : null,
  })));
  for (const card of cards) {
    const native = nativeConvert(join(work, 'in', card.name), ['/fw']);
    assert.deepEqual(card.said, native.status === 0 ? null : ['What pubcvt said', native.err.trim()], card.name);
  }
  assert.deepEqual(cards.map((card) => card.lead), [[true, 'NOTART.art is a text file, not a First Publisher ART picture'],
    [true, 'the file ends inside the picture: 7 of its 9 rows are there'], [true, 'EMPTY.art is empty (0 bytes)'],
    [true, 'the header says the picture is 0 pixels wide'], null]);
  assert.equal(await page.$eval('#progress-text', (node) => node.textContent), '1 converted, 4 failed');
  // Only the failed ones, on asking; a link to the first of them and to the libraries.
  await click(page, '#only-failed');
  assert.deepEqual(await page.$$eval('.card', (cards) => cards.filter((card) => card.offsetParent !== null).map((card) => card.dataset.name)),
    ['NOTART.art', 'TRUNC.art', 'EMPTY.art', 'NARROW.art']);
  await click(page, '#only-failed');
  assert.equal(await page.$eval('#first-failed', (a) => document.querySelector(a.getAttribute('href')).dataset.name), 'NOTART.art');
  const failedLinks = await page.$$eval('#failed-links a',
    (links) => links.map((a) => [a.textContent, document.querySelector(a.getAttribute('href')).dataset.name]));
  assert.deepEqual(failedLinks, [['NOTART.art', 'NOTART.art'], ['TRUNC.art', 'TRUNC.art'], ['EMPTY.art', 'EMPTY.art'], ['NARROW.art', 'NARROW.art']]);
  assert.ok(await page.$('a[href="#libraries-title"]'));
  // A picture cut short: the rows that are there, saved as a picture of
  // those rows, counted as converted in part and in the batch's zip.
  await click(page, '.card[data-name="TRUNC.art"] button.rescue');
  await waitForElement(page, '.card[data-name="TRUNC.art"] a.rescued');
  assert.deepEqual(await page.$eval('.card[data-name="TRUNC.art"] a.rescued', (a) => [a.download, a.textContent]),
    ['TRUNC (7 of 9 rows).wpg', 'Download TRUNC (7 of 9 rows).wpg']);
  const seven = Buffer.concat([Buffer.from([0, 0, 40, 0, 0, 0, 7, 0]), Buffer.from(good.subarray(8, 8 + 7 * 6))]);
  assert.ok((await linkBytes(page, '.card[data-name="TRUNC.art"] a.rescued')).equals(nativeFile(seven, ['/fw'])));
  await converted(page, 5);
  assert.equal(await page.$eval('#progress-text', (node) => node.textContent), '2 converted (1 in part), 3 failed');
  // The batch's zip holds the rows, and says what it left out, and why.
  await click(page, '#download-all');
  await waitFor(page, 'the zip of the batch', () => document.getElementById('zip-link').href.startsWith('blob:'));
  assert.equal(await page.$eval('#zip-link', (a) => a.download), 'pictures (WPG).zip');
  let zip = unzipSync(new Uint8Array(await linkBytes(page, '#zip-link')));
  assert.deepEqual(Object.keys(zip).sort(), ['GOOD.wpg', 'NOT CONVERTED.txt', 'TRUNC (7 of 9 rows).wpg']);
  assert.ok(Buffer.from(zip['TRUNC (7 of 9 rows).wpg']).equals(nativeFile(seven, ['/fw'])));
  const leftOut = Buffer.from(zip['NOT CONVERTED.txt']).toString().split('\r\n');
  assert.deepEqual(leftOut, [
    'NOTART.art: NOTART.art is a text file, not a First Publisher ART picture; pubcvt said: ' + nativeConvert(files[0], ['/fw']).err.trim(),
    'EMPTY.art: EMPTY.art is empty (0 bytes); pubcvt said: ' + nativeConvert(files[2], ['/fw']).err.trim(),
    'NARROW.art: the header says the picture is 0 pixels wide; pubcvt said: ' + nativeConvert(files[3], ['/fw']).err.trim(), '']);
  // The rows asked for once are saved with every later choice.
  await choose(page, { format: '/fp' });
  assert.equal(await page.$eval('#progress-text', (node) => node.textContent), '2 converted (1 in part), 3 failed');
  await click(page, '#download-all');
  await waitFor(page, 'the zip of the batch in PCX', () => document.getElementById('zip-link').download === 'pictures (PCX).zip');
  zip = unzipSync(new Uint8Array(await linkBytes(page, '#zip-link')));
  assert.ok(Buffer.from(zip['TRUNC (7 of 9 rows).pcx']).equals(nativeFile(seven, ['/fp'])));
  await page.close();
});

test('200 small pictures at once: all convert, in list order, and the zip holds them all', async () => {
  const files = [];
  for (let i = 1; i <= 200; ++i) files.push(fixture(`P${String(i).padStart(3, '0')}.art`, randomArt(24 + (i % 9), 12, i)));
  // With one worker the pictures done are always the first ones of the list.
  const page = await openPage('?workers=1', { beforeLoad: () => {
    window.notInOrder = 0;
    new MutationObserver(() => {
      const states = [...document.querySelectorAll('.card')].map((card) => card.classList.contains('waiting'));
      if (states.some((waiting, i) => !waiting && states.slice(0, i).some(Boolean))) window.notInOrder += 1;
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['class'] });
  } });
  await page.evaluate(() => {
    window.spoken = 0;
    new MutationObserver(() => { window.spoken += 1; })
      .observe(document.getElementById('progress-spoken'), { childList: true, characterData: true, subtree: true });
  });
  await upload(page, '#picture-files', files);
  // While the batch runs, "Download all" waits, and what is done so far is a choice of its own.
  await waitForElement(page, '.card a.download');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('download-all').disabled, document.getElementById('download-all').textContent,
    document.getElementById('download-done').hidden, /^Download the \d+ done so far$/.test(document.getElementById('download-done').textContent)]),
  [true, 'Download all (zip) when done', false, true]);
  await converted(page, 200);
  assert.deepEqual(await page.evaluate(() => [document.getElementById('download-all').disabled, document.getElementById('download-done').offsetParent]),
    [false, null]);
  assert.equal(await page.evaluate(() => window.notInOrder), 0, 'a picture converted before one above it');
  // The progress is read out at the start, every tenth and the end: not 200 times.
  assert.ok(await page.evaluate(() => window.spoken) <= 12, `read out ${await page.evaluate(() => window.spoken)} times`);
  // Previews are made for the cards in view, and for the others once they come into view.
  await previews(page, 1);
  assert.ok(await page.$$eval('.card canvas.preview', (nodes) => nodes.length) < 200, 'previews of cards out of view');
  await page.$eval('.card:last-child', (card) => card.scrollIntoView());
  await waitForElement(page, '.card:last-child canvas.preview');
  await choose(page, { format: '/fw' });
  assert.equal(await page.$$eval('.card a.download', (links) => links.length), 200);
  await click(page, '#download-all');
  await waitFor(page, 'the zip of the batch', () => document.getElementById('zip-link').href.startsWith('blob:'));
  const zip = unzipSync(new Uint8Array(await linkBytes(page, '#zip-link')));
  assert.equal(Object.keys(zip).length, 200);
  const native = nativeConvert(files[41], ['/fw']);
  assert.ok(Buffer.from(zip['P042.wpg']).equals(readFileSync(join(native.dir, 'P042.wpg'))));
  await page.close();
});

test('names from the disk never act on the programs, and same-named outputs stay apart', async () => {
  const art = randomArt(33, 7, 11);
  mkdirSync(join(work, 'in', 'one'));
  mkdirSync(join(work, 'in', 'two'));
  const names = ['-v.art', '-LOGO.ART', 'NOEXT', 'PREVIEW.gif', 'scan.2024-01-01T10:30'];
  const files = names.map((name) => fixture(name, art));
  files.push(fixture('one/ROSE.ART', art), fixture('two/ROSE.ART', randomArt(33, 7, 12)));
  // A direction mark and a control: shown as the glyphs of their bytes, as the programs show them at a terminal.
  files.push(fixture('invoice\u202etxt.art', art), fixture('bell\u0007.art', art));
  const page = await openPage();
  await convertFiles(page, files, '/fw');
  const cards = await page.$$eval('.card', (cards) => cards.map((card) => ({
    name: card.dataset.name,
    summary: card.querySelector('.summary') ? card.querySelector('.summary').textContent : null,
    download: card.querySelector('a.download') ? card.querySelector('a.download').getAttribute('download') : null,
  })));
  assert.deepEqual(cards.slice(-2).map((card) => card.download), ['invoice\u0393\u00c7\u00abtxt.wpg', 'bell\u2022.wpg']);
  assert.deepEqual(await page.$$eval('.card .name', (nodes) => nodes.slice(-2).map((node) => node.textContent)),
    ['invoice\u0393\u00c7\u00abtxt.art', 'bell\u2022.art']);
  for (const card of cards.slice(0, names.length)) {
    // A name without an extension is NAME.art to pubcvt: the native run reads that.
    let source = join(work, 'in', card.name);
    const native0 = nativeConvert(source, ['/fw'], true);
    if (native0.status !== 0) copyFileSync(source, source += '.art');
    const native = nativeConvert(source, ['/fw'], true);
    assert.equal(native.status, 0, native.err);
    assert.equal(card.summary, native.out.split('\n').slice(2).join('\n').trim(), card.name);
    // Saved as pubcvt names it, with what Windows forbids in a name (":") made "_".
    assert.equal(card.download, native.out.match(/ to (.*)\n/)[1].replace(/[<>:"|?*]/g, '_'));
  }
  await click(page, '#download-all');
  await waitFor(page, 'the zip of the batch', () => document.getElementById('zip-link').href.startsWith('blob:'));
  const zip = unzipSync(new Uint8Array(await linkBytes(page, '#zip-link')));
  assert.deepEqual(Object.keys(zip).sort(), ['-LOGO.wpg', '-v.wpg', 'NOEXT.wpg', 'PREVIEW.wpg', 'ROSE (2).wpg', 'ROSE.wpg',
    cards[4].download, 'invoice\u0393\u00c7\u00abtxt.wpg', 'bell\u2022.wpg'].sort());
  assert.ok(!Buffer.from(zip['ROSE.wpg']).equals(Buffer.from(zip['ROSE (2).wpg'])));
  // Removing a card leaves the focus on the next card's Remove; clearing leaves none.
  await click(page, '.card .remove');
  assert.equal(await page.$$eval('.card', (nodes) => nodes.length), files.length - 1);
  assert.equal(await page.evaluate(() => document.activeElement.className), 'remove');
  await click(page, '#clear-pictures');
  assert.equal(await page.$$eval('.card', (nodes) => nodes.length), 0);
  // Removing the last card leaves the focus on the list's heading.
  await upload(page, '#picture-files', [files[0]]);
  await converted(page, 1);
  await click(page, '.card .remove');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'pictures-title');
  await page.close();
});
