// An archive's members, each its own: one card for each member even where
// two have one name, a sentence for each that cannot be taken (a link, an
// archive whose list of files is locked or damaged), every container 7-Zip
// opens known by its bytes, and names in "Download all" that any system
// can write.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, symlinkSync, writeFileSync, copyFileSync } from 'node:fs';
import { join } from 'node:path';
import { unzipSync } from 'fflate';
import { work, randomArt, fixture, openPage, upload, converted, archivesOpened, linkBytes, waitFor, click } from './support.mjs';
import { repeatedZip, folderOf } from './hostile.mjs';

async function notes(page) {
  return page.$$eval('#archive-notes .archive', (nodes) => nodes.map((node) => [...node.children].map((line) => line.textContent)));
}

const run = (command, args, cwd) => execFileSync(command, args, { cwd, stdio: ['ignore', 'ignore', 'pipe'] });
const pngWidth = (png) => png.readUInt32BE(16);

test('two members of one name are two cards, each with its own bytes', async () => {
  const zip = fixture('collide.zip', repeatedZip([{ name: '../A.ART', bytes: randomArt(11, 3, 1) }, { name: 'A.ART', bytes: randomArt(22, 3, 2) }]));
  const page = await openPage();
  await upload(page, '#picture-files', [zip]);
  await archivesOpened(page, 1);
  await converted(page, 2);
  assert.deepEqual(await notes(page), [['collide.zip: 2 ART pictures taken']]);
  const widths = [];
  for (const i of [0, 1]) widths.push(pngWidth(await linkBytes(page, '.card a.download', i)));
  assert.deepEqual(widths, [11, 22]);
  await page.close();
});

test('a link, an archive whose list is encrypted and one whose list is damaged each get their sentence', async () => {
  const dir = folderOf('links', { 'A.ART': randomArt(16, 4, 3) });
  symlinkSync('A.ART', join(dir, 'L.ART'));
  run('zip', ['-q', '-y', join(work, 'in', 'L.zip'), 'A.ART', 'L.ART'], dir);
  run('7zz', ['a', '-bd', '-mhe=on', '-psecret', join(work, 'in', 'LOCKED.7z'), 'A.ART'], dir);
  run('7zz', ['a', '-bd', join(work, 'in', 'BROKEN.7z'), 'A.ART'], dir);
  const broken = readFileSync(join(work, 'in', 'BROKEN.7z'));
  broken[broken.length - 10] ^= 0xff;  // in its list of files, at its end
  writeFileSync(join(work, 'in', 'BROKEN.7z'), broken);
  const page = await openPage();
  await upload(page, '#picture-files', ['L.zip', 'LOCKED.7z', 'BROKEN.7z'].map((name) => join(work, 'in', name)));
  await archivesOpened(page, 3);
  await converted(page, 2);  // A.ART, and the link left out, counted with it
  const said = Object.fromEntries((await notes(page)).map((lines) => [lines[0].split(':')[0], lines]));
  assert.deepEqual(said['L.zip'], ['L.zip: 1 ART picture taken; 1 left out', 'L.ART is a link (a name for another file), not a file: left out']);
  assert.deepEqual(said['LOCKED.7z'], ['LOCKED.7z: not opened',
    'LOCKED.7z is encrypted, its list of files too: nothing in it can be read without its password']);
  assert.equal(said['BROKEN.7z'][0], 'BROKEN.7z: not opened');
  assert.match(said['BROKEN.7z'][1], /^BROKEN\.7z is damaged: its list of files cannot be read/);
  await page.close();
});

test('every container 7-Zip opens is opened, known by its bytes whatever its name', async () => {
  const art = randomArt(24, 5, 4);
  const dir = folderOf('containers', { 'IN.ART': art });
  const file = (name) => join(work, 'in', name);
  run('tar', ['cf', file('files.tar'), 'IN.ART'], dir);
  copyFileSync(file('files.tar'), file('BUNDLE'));
  run('tar', ['czf', file('files.tgz'), 'IN.ART'], dir);
  run('7zz', ['a', '-bd', '-twim', file('files.wim'), 'IN.ART'], dir);
  run('mkfs.fat', ['-C', file('floppy.iso'), '1440'], dir);
  run('mcopy', ['-i', file('floppy.iso'), 'IN.ART', '::IN.ART'], dir);
  copyFileSync(file('floppy.iso'), file('DISK.BIN'));
  const names = ['files.tar', 'BUNDLE', 'files.tgz', 'files.wim', 'floppy.iso', 'DISK.BIN'];
  const page = await openPage();
  await upload(page, '#picture-files', names.map(file));
  // The tgz's file inside it is an archive of its own, with its own note.
  await archivesOpened(page, names.length + 1);
  await converted(page, names.length);
  const cards = await page.$$eval('.card .name', (nodes) => nodes.map((node) => node.textContent));
  assert.equal(cards.filter((name) => name.endsWith('IN.ART')).length, names.length, cards.join(', '));
  assert.equal(await page.$$eval('.card.failed', (nodes) => nodes.length), 0);
  await page.close();
});

test('"Download all" names that any system can write: devices, forbidden characters, a path of 6,000 characters', async () => {
  const deep = Array.from({ length: 30 }, (_, i) => 'FOLDER' + String(i).padStart(2, '0') + 'x'.repeat(193)).join('/');
  const names = ['CON.ART', 'aux.art', 'com1.ART', 'q?*"<>|.art', 'Lpt9.art', 'dots. /TRAIL.ART', deep + '/DEEP.ART'];
  const zip = fixture('names.zip', repeatedZip(names.map((name, i) => ({ name, bytes: randomArt(8 + i, 2, 10 + i) }))));
  const page = await openPage();
  await upload(page, '#picture-files', [zip]);
  await archivesOpened(page, 1);
  await converted(page, names.length);
  const saved = await page.$$eval('.card a.download', (links) => links.map((link) => link.getAttribute('download')));
  await click(page, '#download-all');
  await waitFor(page, 'the zip made', () => document.getElementById('zip-link').href.startsWith('blob:'));
  const entries = Object.keys(unzipSync(new Uint8Array(await linkBytes(page, '#zip-link'))));
  assert.deepEqual(saved.slice(0, 6), ['_CON.png', '_aux.png', '_com1.png', 'q______.png', '_Lpt9.png', 'TRAIL.png']);
  assert.ok(entries.includes('dots__/TRAIL.png'), entries.join(', '));
  for (const entry of entries) {
    assert.ok(entry.length <= 240, `${entry.length} characters`);
    for (const part of entry.split('/')) {
      assert.ok(part.length <= 120 && !/[<>:"\\|?*]/.test(part) && ![...part].some((c) => c < ' ') && !/[. ]$/.test(part), part);
      assert.ok(!/^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\.|$)/i.test(part), part);
    }
  }
  // The name on each card's link is its name in the zip.
  for (const name of saved) assert.ok(entries.some((entry) => entry === name || entry.endsWith('/' + name)), `${name} not in ${entries.join(', ')}`);
  await page.close();
});
