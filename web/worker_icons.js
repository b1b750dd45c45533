// An icon library's icons as pictures: each shape record drawn as an ART
// picture (each of its 88x52 pixels 2 wide and 3 tall, as PrintMaster shows
// them), then written by pubcvt in the chosen format.
'use strict';
/* global runProgram */

const SHAPE_RECORD = 577;  // a 4-byte head (0B 34 58 ..), then 52 rows of 11 bytes
const SHAPE_HEAD = [0x0b, 0x34, 0x58];
const SHAPE_ROW_BYTES = 11;
const ICON_WIDTH = 176;
const ICON_HEIGHT = 156;

// The ART picture of shape record `number` (1 first), or null when the
// record is not there or has no shape's head. A shape's 1 is black; ART
// stores black as 0.
function iconArt(shp, number) {
  const record = shp.subarray((number - 1) * SHAPE_RECORD, number * SHAPE_RECORD);
  if (record.length < SHAPE_RECORD || !SHAPE_HEAD.every((b, i) => record[i] === b)) return null;
  const rowBytes = ICON_WIDTH / 8;
  const art = new Uint8Array(8 + rowBytes * ICON_HEIGHT).fill(0xff);
  art.set([0, 0, ICON_WIDTH & 255, ICON_WIDTH >> 8, 0, 0, ICON_HEIGHT & 255, ICON_HEIGHT >> 8]);
  for (let y = 0; y < ICON_HEIGHT; ++y) {
    const shapeRow = 4 + Math.floor(y / 3) * SHAPE_ROW_BYTES;
    for (let x = 0; x < ICON_WIDTH; ++x) {
      const shapeX = x >> 1;
      if ((record[shapeRow + (shapeX >> 3)] >> (7 - (shapeX & 7))) & 1) art[8 + y * rowBytes + (x >> 3)] &= ~(0x80 >> (x & 7));
    }
  }
  return art;
}

// [{ number, extension, bytes } or { number, error }] for the records
// `numbers` (every record of the file, given null).
async function iconPictures(shp, numbers, switches) {
  const all = Array.from({ length: Math.floor(shp.length / SHAPE_RECORD) }, (_, i) => i + 1);
  const pictures = [];
  for (const number of numbers || all) {
    const art = iconArt(shp, number);
    if (!art) {
      pictures.push({ number, error: 'no drawing' });
      continue;
    }
    const run = await runProgram('pubcvt', { args: ['ICON.art', 'OUT', ...switches], files: { '/work/ICON.art': art } });
    const produced = Object.keys(run.files).find((file) => file !== 'ICON.art');
    if (run.status !== 0 || !produced) pictures.push({ number, error: run.err.trim() });
    else pictures.push({ number, extension: produced.slice(4), bytes: run.files[produced] });
  }
  return pictures;
}
