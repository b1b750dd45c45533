// The page's archives: the archives and disk images clip art came in, read
// by 7-Zip, each member on its own, bounded for the page as a whole, and
// never able to hold the page up.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { zipSync, unzipSync } from 'fflate';
import { folderOf } from './hostile.mjs';
import { ROOT, FIREFOX, randomArt, fixture, nativeFile, sameFile, openPage, upload, converted, archivesOpened,
  linkBytes, pageProcessesMemory, click, waitFor, waitForCount } from './support.mjs';

const SAMPLE = readFileSync(join(ROOT, 'examples/sample.art'));

// --- archives made by their own tools, and damaged by hand ---------------------

function run(command, args, cwd) {
  execFileSync(command, args, { cwd, stdio: ['ignore', 'ignore', 'pipe'] });
}

// A local header's and the central directory entry's offsets of `name` in a zip.
function headersOf(zip, name) {
  const found = [];
  for (const [signature, nameAt, lengthAt] of [[0x04034b50, 30, 26], [0x02014b50, 46, 28]]) {
    for (let at = 0; at + nameAt < zip.length; ++at) {
      if (zip.readUInt32LE(at) === signature && zip.toString('latin1', at + nameAt, at + nameAt + zip.readUInt16LE(at + lengthAt)) === name) {
        found.push(at);
        break;
      }
    }
  }
  return { local: found[0], central: found[1] };
}

function dataOffset(zip, local) {
  return local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
}

// A zip whose central directory entry has 0xFFFFFFFF sizes and no zip64
// field behind a zip64 end record: a reader that looks for the field walks
// past the end of the file for ever.
function zip64Loop() {
  const name = Buffer.from('LOOP.ART');
  const local = Buffer.alloc(30);
  local.writeUInt32LE(0x04034b50, 0);
  local.writeUInt16LE(45, 4);
  local.writeUInt32LE(8, 18);
  local.writeUInt32LE(8, 22);
  local.writeUInt16LE(name.length, 26);
  const front = Buffer.concat([local, name, Buffer.alloc(8)]);
  const central = Buffer.alloc(46);
  central.writeUInt32LE(0x02014b50, 0);
  central.writeUInt16LE(45, 4);
  central.writeUInt16LE(45, 6);
  central.writeUInt32LE(0xffffffff, 20);
  central.writeUInt32LE(0xffffffff, 24);
  central.writeUInt16LE(name.length, 28);
  const directory = Buffer.concat([central, name]);
  const end64 = Buffer.alloc(56);
  end64.writeUInt32LE(0x06064b50, 0);
  end64.writeBigUInt64LE(44n, 4);
  end64.writeBigUInt64LE(1n, 24);
  end64.writeBigUInt64LE(1n, 32);
  end64.writeBigUInt64LE(BigInt(directory.length), 40);
  end64.writeBigUInt64LE(BigInt(front.length), 48);
  const locator = Buffer.alloc(20);
  locator.writeUInt32LE(0x07064b50, 0);
  locator.writeBigUInt64LE(BigInt(front.length + directory.length), 8);
  locator.writeUInt32LE(1, 16);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(0xffff, 8);
  end.writeUInt16LE(0xffff, 10);
  end.writeUInt32LE(0xffffffff, 12);
  end.writeUInt32LE(0xffffffff, 16);
  return Buffer.concat([front, directory, end64, locator, end]);
}

// Reads the page's archive notes: [summary, ...its failure lines] each.
async function notes(page) {
  return page.$$eval('#archive-notes .archive', (nodes) => nodes.map((node) => [...node.children].map((line) => line.textContent)));
}

// Every card's shown name and, for a picture converted, its file.
async function cardFiles(page) {
  const cards = await page.$$eval('.card', (cards) => cards.map((card) => ({
    name: card.querySelector('.name').textContent, converted: card.querySelector('a.download') !== null })));
  let link = 0;
  for (const card of cards) if (card.converted) card.file = await linkBytes(page, '.card a.download', link++);
  return cards;
}

// --- the tests -----------------------------------------------------------------

test('a zip64 archive that loops a zip reader fails alone, and 20 of them leave the page converting at once', async () => {
  const page = await openPage();
  const loop = fixture('LOOP.zip', zip64Loop());
  await upload(page, '#picture-files', [loop, fixture('FIRST.art', SAMPLE)]);
  await archivesOpened(page, 1);
  await converted(page, 2);  // LOOP.ART left out is counted with them
  assert.deepEqual((await notes(page))[0], ['LOOP.zip: nothing taken; 1 left out', 'LOOP.ART is damaged (its checksum does not match)',
    'LOOP.zip is damaged (7-Zip: Headers Error): what could be read is taken']);
  const hostile = Array.from({ length: 20 }, (_, i) => fixture(`LOOP${i}.zip`, zip64Loop()));
  await upload(page, '#picture-files', hostile);
  await archivesOpened(page, 21);
  const started = Date.now();
  await upload(page, '#picture-files', [fixture('NEXT.art', randomArt(64, 20, 4))]);
  await waitFor(page, 'NEXT.art converted',
    () => [...document.querySelectorAll('.card')].some((card) => card.dataset.name === 'NEXT.art' && card.querySelector('a.download')));
  assert.ok(Date.now() - started < 5000, `the next picture took ${Date.now() - started} ms`);
  await page.close();
});

test('each bad member is left out with its sentence, the good ones beside it are taken, and names that meet are both kept', async () => {
  const good = Array.from({ length: 5 }, (_, i) => randomArt(40 + i, 10, 20 + i));
  const members = {};
  good.forEach((art, i) => { members[`GOOD${i}.ART`] = [art, { level: i % 2 ? 0 : 6 }]; });
  Object.assign(members, {
    'DAMAGED.ART': [SAMPLE, { level: 6 }],
    'METHOD.ART': [SAMPLE, { level: 6 }],
    'SHORT.ART': [SAMPLE, { level: 6 }],
    'CRC.ART': [SAMPLE, { level: 0 }],
    '__MACOSX/._GOOD0.ART': [new Uint8Array(82), { level: 0 }],
    '._GOOD1.ART': [new Uint8Array(82), { level: 0 }],
  });
  const zip = Buffer.from(zipSync(members));
  const damaged = headersOf(zip, 'DAMAGED.ART');
  zip[dataOffset(zip, damaged.local)] |= 0x06;  // deflate block type 3, which does not exist
  const method = headersOf(zip, 'METHOD.ART');
  zip.writeUInt16LE(77, method.local + 8);
  zip.writeUInt16LE(77, method.central + 10);
  const short = headersOf(zip, 'SHORT.ART');  // says 100 bytes, inflates to the whole sample
  zip.writeUInt32LE(100, short.local + 22);
  zip.writeUInt32LE(100, short.central + 24);
  const crc = headersOf(zip, 'CRC.ART');
  zip[dataOffset(zip, crc.local) + 1000] ^= 0x10;
  // An encrypted member, by Info-ZIP's zip, and two members of one name.
  const dir = folderOf('bad', { 'SECRET.ART': SAMPLE });
  run('zip', ['-q', '-P', 'secret', 'secret.zip', 'SECRET.ART'], dir);
  const twins = sameNameZip(Buffer.from(zipSync({ 'TWIN.ART': good[0] })), Buffer.from(zipSync({ 'TWIN.ART': good[1] })));
  const page = await openPage();
  await upload(page, '#picture-files', [fixture('BAD.zip', zip), join(dir, 'secret.zip'), fixture('TWINS.zip', twins)]);
  await archivesOpened(page, 3);
  await converted(page, 12);  // 7 taken, 5 left out
  assert.deepEqual(await notes(page), [
    ['BAD.zip: 5 ART pictures taken; 4 left out',
      'DAMAGED.ART is damaged (its data cannot be unpacked)',
      'METHOD.ART uses a compression the page cannot read',
      'SHORT.ART is damaged (its data cannot be unpacked)',
      'CRC.ART is damaged (its checksum does not match)'],
    ['secret.zip: nothing taken; 1 left out', 'SECRET.ART is encrypted'],
    ['TWINS.zip: 2 ART pictures taken'],
  ]);
  // Each archive's cards in its own order (the archives may finish in any order).
  const cards = await cardFiles(page);
  const good5 = cards.filter((card) => card.name.startsWith('GOOD'));
  const twinCards = cards.filter((card) => card.name === 'TWIN.ART');
  assert.deepEqual(good5.map((card) => card.name), ['GOOD0.ART', 'GOOD1.ART', 'GOOD2.ART', 'GOOD3.ART', 'GOOD4.ART']);
  assert.equal(twinCards.length, 2);
  [...good5, ...twinCards].forEach((card, i) => assert.ok(sameFile(card.file, nativeFile([...good, good[0], good[1]][i], ['/fn'])), card.name));
  await page.close();
});

// A zip of the members of two zips, in order: two members of one name.
function sameNameZip(first, second) {
  const parts = [first, second].map((zip) => {
    const end = zip.length - 22;
    const directory = zip.readUInt32LE(end + 16);
    return { local: zip.subarray(0, directory), central: Buffer.from(zip.subarray(directory, end)) };
  });
  parts[1].central.writeUInt32LE(parts[1].central.readUInt32LE(42) + parts[0].local.length, 42);
  const central = Buffer.concat(parts.map((part) => part.central));
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(2, 8);
  end.writeUInt16LE(2, 10);
  end.writeUInt32LE(central.length, 12);
  end.writeUInt32LE(parts[0].local.length + parts[1].local.length, 16);
  return Buffer.concat([parts[0].local, parts[1].local, central, end]);
}

test('LZH, self-extracting EXE (as made and adjusted), a FAT12 floppy and a zip three deep give their pictures', async () => {
  const arts = { 'CAT.ART': SAMPLE, 'SUB/DOG.ART': randomArt(99, 31, 5) };
  const dir = folderOf('kinds', arts);
  run('jlha', ['a', 'disk.lzh', 'CAT.ART', 'SUB/DOG.ART'], dir);
  run('zip', ['-q', '-r', 'disk.zip', 'CAT.ART', 'SUB'], dir);
  const stub = Buffer.alloc(4096);
  stub.write('MZ', 0, 'latin1');
  writeFileSync(join(dir, 'plain.exe'), Buffer.concat([stub, readFileSync(join(dir, 'disk.zip'))]));
  writeFileSync(join(dir, 'adjusted.exe'), readFileSync(join(dir, 'plain.exe')));
  run('zip', ['-q', '-A', 'adjusted.exe'], dir);
  run('mkfs.fat', ['-C', '-F', '12', 'floppy.img', '1440'], dir);
  run('mmd', ['-i', 'floppy.img', '::SUB'], dir);
  run('mcopy', ['-i', 'floppy.img', 'CAT.ART', '::CAT.ART'], dir);
  run('mcopy', ['-i', 'floppy.img', 'SUB/DOG.ART', '::SUB/DOG.ART'], dir);
  const deep = zipSync({ 'LEVEL2.ZIP': zipSync({ 'LEVEL3.ZIP': readFileSync(join(dir, 'disk.zip')) }) });
  writeFileSync(join(dir, 'deep.zip'), deep);
  const sources = ['disk.lzh', 'plain.exe', 'adjusted.exe', 'floppy.img', 'deep.zip'];
  const page = await openPage();
  await upload(page, '#picture-files', sources.map((name) => join(dir, name)));
  await archivesOpened(page, 7);
  await converted(page, 10);
  const summaries = (await notes(page)).map((note) => note[0]).sort();
  assert.deepEqual(summaries, ['adjusted.exe: 2 ART pictures taken', 'deep.zip/LEVEL2.ZIP/LEVEL3.ZIP: 2 ART pictures taken',
    'deep.zip/LEVEL2.ZIP: 1 archive taken', 'deep.zip: 1 archive taken', 'disk.lzh: 2 ART pictures taken',
    'floppy.img: 2 ART pictures taken', 'plain.exe: 2 ART pictures taken']);
  const cards = await cardFiles(page);
  assert.equal(cards.length, 10);
  for (const card of cards) {
    const art = card.name.endsWith('CAT.ART') ? arts['CAT.ART'] : arts['SUB/DOG.ART'];
    assert.ok(sameFile(card.file, nativeFile(art, ['/fn'])), card.name);
  }
  assert.ok(cards.some((card) => card.name === 'LEVEL2.ZIP/LEVEL3.ZIP/SUB/DOG.ART'), cards.map((card) => card.name).join(' '));
  await page.close();
});

test('folders, a nested library, a member too large, one too deep, and names that climb out of the zip', async () => {
  const inner = zipSync({ 'A.ZIP': zipSync({ 'B.ZIP': zipSync({ 'C.ZIP': zipSync({ 'TOO.ART': SAMPLE }) }) }) });
  const archive = Buffer.from(zipSync({
    'disk1/ROSE.ART': SAMPLE,
    'disk1/sub/LOGO.art': randomArt(50, 20, 5),
    'disk1/lib/SAMPLE.sdr': readFileSync(join(ROOT, 'examples/PM/SAMPLE.SDR')),
    'disk1/lib/sample.SHP': readFileSync(join(ROOT, 'examples/PM/SAMPLE.SHP')),
    'disk1/README.TXT': new TextEncoder().encode('clip art'),
    'BOMB.ART': new Uint8Array(1000),
    'NEST.ZIP': inner,
    '../../up.ART': randomArt(16, 4, 2),
    'C:../drive.ART': randomArt(16, 4, 3),
    '..\\..\\back.ART': randomArt(16, 4, 4),
    '/root.ART': randomArt(16, 4, 5),
    '\\\\server\\share.ART': randomArt(16, 4, 6),
  }));
  // BOMB.ART's central directory entry claims 100 MB: refused before a byte is inflated.
  archive.writeUInt32LE(100000000, headersOf(archive, 'BOMB.ART').central + 24);
  const page = await openPage();
  await upload(page, '#picture-files', [fixture('DISK.zip', archive)]);
  await waitForCount(page, '.library', 1);
  await archivesOpened(page, 3);
  await converted(page);
  const [disk, nest, nestA] = await notes(page);
  assert.deepEqual(disk, ['DISK.zip: 7 ART pictures, 2 library files, 1 archive taken; 1 other file skipped; 1 left out',
    'BOMB.ART is larger than 64 MB']);
  assert.deepEqual(nest, ['DISK.zip/NEST.ZIP: 1 archive taken']);
  assert.deepEqual(nestA, ['DISK.zip/NEST.ZIP/A.ZIP: nothing taken; 1 left out', 'NEST.ZIP/A.ZIP/B.ZIP is an archive inside 3 others: not opened']);
  assert.equal(await page.$$eval('.library[data-base="SAMPLE"] .icon', (nodes) => nodes.length), 6);
  await click(page, '#download-all');
  await waitFor(page, 'the zip of the batch', () => document.getElementById('zip-link').href.startsWith('blob:'));
  assert.equal(await page.$eval('#zip-link', (a) => a.download), 'DISK (PNG).zip');
  const zip = unzipSync(new Uint8Array(await linkBytes(page, '#zip-link')));
  assert.equal(Buffer.from(zip['NOT CONVERTED.txt']).toString(), 'BOMB.ART: is larger than 64 MB (left in its archive)\r\n' +
    'NEST.ZIP/A.ZIP/B.ZIP: is an archive inside 3 others: not opened (left in its archive)\r\n');
  // No name takes its file out of the zip's folder, nor names a drive or a server.
  const names = Object.keys(zip).sort();
  assert.ok(names.every((name) => !/(^|\/)\.\.?(\/|$)|^\/|:|\\/.test(name)), names.join(' '));
  assert.ok(names.includes('disk1/ROSE.png') && names.includes('disk1/sub/LOGO.png'), names.join(' '));
  assert.ok(sameFile(Buffer.from(zip['disk1/ROSE.png']), nativeFile(SAMPLE, ['/fn'])));
  await page.close();
});

test('a dropped folder is read as an archive is', async () => {
  const page = await openPage();
  await page.evaluate((sample) => {
    const bytes = Uint8Array.from(atob(sample), (c) => c.charCodeAt(0));
    app.takeFiles([
      { file: new File([bytes], 'CAT.ART'), path: 'DISK1/CAT.ART' },
      { file: new File(['readme'], 'README.TXT'), path: 'DISK1/README.TXT' },
      { file: new File(['x'], '._CAT.ART'), path: 'DISK1/._CAT.ART' },
      { file: new File([bytes], 'DOG.ART'), path: 'DISK1/SUB/DOG.ART' },
    ]);
  }, SAMPLE.toString('base64'));
  await converted(page, 2);
  assert.deepEqual(await notes(page), [['DISK1/: 2 ART pictures taken; 1 other file skipped']]);
  assert.deepEqual(await page.$$eval('.card .name', (nodes) => nodes.map((node) => node.textContent)), ['DISK1/CAT.ART', 'DISK1/SUB/DOG.ART']);
  await page.close();
});

test('members of 63 MB: 15 held within 1.5 GB of the page\'s memory, and past 1 GB in all the rest refused', async () => {
  const zeros = new Uint8Array(63 * 1000 * 1000);
  const members = {};
  for (let i = 1; i <= 17; ++i) members[`Z${String(i).padStart(2, '0')}.ART`] = zeros;
  const page = await openPage();
  const before = pageProcessesMemory();
  await upload(page, '#picture-files', [fixture('ZEROS.zip', zipSync(members, { level: 1 }))]);
  let peak = 0;
  const sampling = setInterval(() => { peak = Math.max(peak, pageProcessesMemory()); }, 100);
  try {
    await archivesOpened(page, 1);
    await converted(page, 17);  // 15 taken, 2 left out
  } finally {
    clearInterval(sampling);  // else a failed step would keep the test's process alive
  }
  const [note] = await notes(page);
  assert.deepEqual(note, ['ZEROS.zip: 15 ART pictures taken; 2 left out',
    'Z16.ART would take the page past 1 GB of unpacked files', 'Z17.ART would take the page past 1 GB of unpacked files']);
  // Chromium keeps Blobs in its browser process, Firefox in the page's own:
  // there the 945 MB of members held count, so its bound is on what the
  // page added to the processes it started with.
  const judged = FIREFOX ? peak - before : peak;
  assert.ok(judged < 1.5e9, `the page's processes reached ${(peak / 1e6).toFixed(0)} MB, from ${(before / 1e6).toFixed(0)} MB`);
  // The bound is the page's: what is held now leaves room for one more member only once a card goes.
  await upload(page, '#picture-files', [fixture('ONE.zip', zipSync({ 'Z18.ART': zeros }, { level: 1 }))]);
  await archivesOpened(page, 2);
  assert.deepEqual((await notes(page))[1], ['ONE.zip: nothing taken; 1 left out', 'Z18.ART would take the page past 1 GB of unpacked files']);
  await click(page, '.card .remove');
  await upload(page, '#picture-files', [fixture('TWO.zip', zipSync({ 'Z19.ART': zeros }, { level: 1 }))]);
  await archivesOpened(page, 3);
  assert.deepEqual((await notes(page))[2], ['TWO.zip: 1 ART picture taken']);
  console.log(`${FIREFOX ? 'firefox' : 'chromium'}: the page's processes peaked at ${(peak / 1e6).toFixed(0)} MB, from ${(before / 1e6).toFixed(0)} MB`);
  await page.close();
});
