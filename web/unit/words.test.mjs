// The page's words for sizes, counts and names.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sizeText, plural, plainName } from '../words.js';

test('sizes in bytes, kB and MB', () => {
  const SIZES = [[0, '0 bytes'], [1, '1 byte'], [2, '2 bytes'], [999, '999 bytes'], [1000, '1.0 kB'], [3440, '3.4 kB'], [63999, '64.0 kB'],
    [1000000, '1.0 MB'], [64000000, '64.0 MB'], [1500000000, '1500.0 MB']];
  for (const [bytes, text] of SIZES) assert.equal(sizeText(bytes), text, String(bytes));
});

test('one thing, or many', () => {
  assert.deepEqual([0, 1, 2].map((n) => plural(n, 'library', 'libraries')), ['0 libraries', '1 library', '2 libraries']);
});

test('a name\'s control and format characters shown as their codes, every other character as it is', () => {
  const NAMES = [
    ['CAT.ART', 'CAT.ART'], ['chat été.art', 'chat été.art'], ['猫.ART', '猫.ART'], ['🐈.art', '🐈.art'],
    ['A\tB.ART', 'A<U+9>B.ART'], ['A\u0000.ART', 'A<U+0>.ART'], ['\u001b[31mRED.ART', '<U+1B>[31mRED.ART'], ['A\u007f.ART', 'A<U+7F>.ART'],
    ['A\u0085.ART', 'A<U+85>.ART'], ['TRA.\u202eTRA', 'TRA.<U+202E>TRA'], ['\ufeffBOM.ART', '<U+FEFF>BOM.ART'], ['ZERO\u200bWIDTH', 'ZERO<U+200B>WIDTH'],
    ['', ''],
  ];
  for (const [name, shown] of NAMES) assert.equal(plainName(name), shown, JSON.stringify(name));
});
