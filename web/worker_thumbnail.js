// A picture's preview, true to 1-bit art, made in the worker so that the
// page's thread only shows it: a picture that fits the box as it is (the
// page enlarges it by a whole factor, its pixels kept square), a larger one
// shrunk by a whole factor, each dot the average of the pixels it stands
// for (never every n-th pixel, whose moire would show what is not there).
'use strict';

// Resolves to { bitmap, factor, shrunk } for the GIF `gif` (a Blob) and a
// square box of `box` pixels; the bitmap is transferred to the page.
async function thumbnail(gif, box) {
  const bitmap = await createImageBitmap(gif);
  const { width, height } = bitmap;
  if (width <= box && height <= box) {
    return { bitmap, factor: Math.max(1, Math.floor(Math.min(box / width, box / height))), shrunk: false };
  }
  const full = new OffscreenCanvas(width, height).getContext('2d');
  full.drawImage(bitmap, 0, 0);
  bitmap.close();
  const pixels = full.getImageData(0, 0, width, height).data;
  const factor = Math.ceil(Math.max(width / box, height / box));
  const small = new ImageData(Math.ceil(width / factor), Math.ceil(height / factor));
  for (let y = 0; y < small.height; ++y) {
    for (let x = 0; x < small.width; ++x) {
      let sum = 0;
      let count = 0;
      for (let sy = y * factor; sy < Math.min(height, (y + 1) * factor); ++sy) {
        for (let sx = x * factor; sx < Math.min(width, (x + 1) * factor); ++sx, ++count) sum += pixels[(sy * width + sx) * 4];
      }
      const grey = Math.round(sum / count);
      const at = (y * small.width + x) * 4;
      small.data[at] = small.data[at + 1] = small.data[at + 2] = grey;
      small.data[at + 3] = 255;
    }
  }
  return { bitmap: await createImageBitmap(small), factor: 1, shrunk: true };
}
