// A picture's preview, true to 1-bit art, made in the worker so that the
// page's thread only shows it: pubcvt's page build reads the picture's rows
// one at a time and averages each block of pixels into one grey dot, as the
// desktop's thumbnailer does (web/page_preview.cpp), so that no picture is
// held whole as pixels, here or on the page. A picture that fits the box
// keeps its pixels (the page enlarges it by a whole factor, its pixels kept
// square); a larger one is shrunk to fit.
import { pubcvtRules } from './worker_programs.js';

// The grey dots as a bitmap, to be transferred to the page.
function greyBitmap({ width, height, grey }) {
  const image = new ImageData(width, height);
  for (let i = 0; i < grey.length; ++i) {
    image.data[4 * i] = image.data[4 * i + 1] = image.data[4 * i + 2] = grey[i];
    image.data[4 * i + 3] = 255;
  }
  return createImageBitmap(image);
}

// Resolves to { bitmap, factor, shrunk } for the ART picture `source` (a
// Blob, read where it lies) and a square box of `box` pixels, or null for
// a file that is no picture with pixels.
export async function thumbnail(source, box, reverse) {
  const made = await (await pubcvtRules()).preview(source, box, reverse);
  if (!made) return null;
  const shrunk = made.width < made.pictureWidth || made.height < made.pictureHeight;
  const factor = shrunk ? 1 : Math.max(1, Math.floor(Math.min(box / made.width, box / made.height)));
  return { bitmap: await greyBitmap(made), factor, shrunk };
}
