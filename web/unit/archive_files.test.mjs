// What the archive worker reads of an archive itself: a 7z whose list of
// files is encrypted, known from its headers, and which listed entry each
// file 7-Zip writes is.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startsAs7z, hasEncryptedList, entryFinder } from '../worker_archive_files.js';

// A 7z file: its start header saying that the last header, `header`, lies
// `gap` bytes after it and is `size` bytes long (header.length unless told).
function sevenZip(header, { gap = 0, size = header.length, signature = [0x37, 0x7a, 0xbc, 0xaf, 0x27, 0x1c] } = {}) {
  const start = new Uint8Array(32);
  start.set(signature);
  start.set([0, 4], 6);  // version 0.4
  const view = new DataView(start.buffer);
  view.setBigUint64(12, BigInt(gap), true);
  view.setBigUint64(20, BigInt(size), true);
  return new Blob([start, new Uint8Array(gap), new Uint8Array(header)]);
}

const AES = [0x06, 0xf1, 0x07, 0x01];
const LZMA = [0x03, 0x01, 0x01];
// An encoded header (0x17): its pack info, then a folder with one coder.
const encoded = (coder) => [0x17, 0x06, 0x00, 0x01, 0x09, 0x20, 0x00, 0x0b, 0x01, 0x00, 0x01, 0x24, ...coder, 0x00];

const LISTS = [
  { what: 'an encoded header whose coder is AES', file: sevenZip(encoded(AES), { gap: 100 }), encrypted: true, is7z: true },
  { what: 'an encoded header packed with LZMA', file: sevenZip(encoded(LZMA), { gap: 100 }), encrypted: false, is7z: true },
  { what: 'a plain header (0x01) naming AES\'s bytes in a name', file: sevenZip([0x01, 0x04, ...AES, 0x00]), encrypted: false, is7z: true },
  { what: 'a header said to be larger than the file', file: sevenZip(encoded(AES), { size: 1 << 30 }), encrypted: true, is7z: true },
  { what: 'a header said to lie past the file\'s end', file: sevenZip([], { gap: 0, size: 64 }), encrypted: false, is7z: true },
  { what: 'a zip', file: sevenZip(encoded(AES), { signature: [0x50, 0x4b, 0x03, 0x04] }), encrypted: false, is7z: false },
  { what: 'a 7z cut short inside its start header', file: new Blob([new Uint8Array([0x37, 0x7a, 0xbc, 0xaf, 0x27, 0x1c, 0, 4, 1, 2])]),
    encrypted: false, is7z: true },
  { what: 'an empty file', file: new Blob([]), encrypted: false, is7z: false },
];

test('a 7z whose list of files is encrypted is known from its last header', async () => {
  for (const { what, file, encrypted, is7z } of LISTS) {
    assert.equal(await hasEncryptedList(file), encrypted, what);
    assert.equal(await startsAs7z(file), is7z, what);
  }
});

// The listing's files, what 7-Zip wrote (in order), and the listing's
// index of each written file (null: none).
const WRITTEN = [
  { what: 'every file in order', files: ['A.ART', 'sub/B.ART'], written: ['/out/A.ART', '/out/sub/B.ART'], entries: [0, 1] },
  { what: 'two members of one name', files: ['X.ART', 'X.ART'], written: ['/out/X.ART', '/out/X.ART'], entries: [0, 1] },
  { what: 'one name in two folders', files: ['d1/X.ART', 'd2/X.ART'], written: ['/out/d1/X.ART', '/out/d2/X.ART'], entries: [0, 1] },
  { what: 'a link 7-Zip makes no file of', files: ['A.ART', 'LINK.ART', 'B.ART'], written: ['/out/A.ART', '/out/B.ART'], entries: [0, 2] },
  { what: 'a name that climbs, made safe beside its namesake', files: ['../A.ART', 'A.ART'], written: ['/out/A.ART', '/out/A.ART'], entries: [0, 1] },
  { what: 'a name 7-Zip changed', files: ['A:B.ART', 'C.ART'], written: ['/out/A_B.ART', '/out/C.ART'], entries: [0, 1] },
  { what: 'more files written than listed', files: ['A.ART'], written: ['/out/A.ART', '/out/EXTRA'], entries: [0, null] },
];

test('each file 7-Zip writes is the next listed entry of its name, else the next one', () => {
  for (const { what, files, written, entries } of WRITTEN) {
    const listing = files.map((path, index) => ({ index, path }));
    const entryOf = entryFinder(listing);
    assert.deepEqual(written.map((path) => (entryOf(path) || { index: null }).index), entries, what);
  }
});
