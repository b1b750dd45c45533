// Previews on the cards and the full-size view. The workers make the
// previews (see worker_thumbnail.js); the page's thread only hands their
// bitmaps to canvases.
'use strict';
/* global ui, element, blobUrl */

// A canvas showing `bitmap` (consumed), as the worker made it: a picture
// that fits enlarged here by its whole `factor`, its pixels kept square.
function bitmapCanvas(bitmap, { factor = 1, shrunk = false } = {}, className = 'preview') {
  const { width, height } = bitmap;  // gone from the bitmap once it is handed over
  const canvas = element('canvas', { className, width, height });
  canvas.getContext('bitmaprenderer').transferFromImageBitmap(bitmap);
  if (!shrunk) canvas.style.width = width * factor + 'px';
  canvas.classList.add(shrunk ? 'shrunk' : 'enlarged');
  return canvas;
}

// The preview in a frame, as a button that opens the picture at full size
// (the GIF `gif`, a Blob, whose address belongs to `owner`).
function previewButton(owner, name, gif, thumbnail) {
  const canvas = bitmapCanvas(thumbnail.bitmap, thumbnail);
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'Preview of ' + name);
  const button = element('button', { type: 'button', className: 'preview-button' }, [canvas]);
  button.setAttribute('aria-label', 'Open ' + name + ' at full size');
  let url = null;
  button.addEventListener('click', () => openViewer((url ||= blobUrl(owner, gif)), name));
  return button;
}

// The full-size view: 1:1 in a scrollable frame, with zoom steps.
const ZOOMS = [['1x', 1], ['2x', 2], ['4x', 4], ['fit', 0]];

function setZoom(zoom) {
  const image = ui.viewerImage;
  if (zoom === 0) {
    image.style.width = '';
    image.classList.add('fit');
  } else {
    image.classList.remove('fit');
    image.style.width = image.naturalWidth * zoom + 'px';
  }
  document.querySelectorAll('.zoom').forEach((button) => button.setAttribute('aria-pressed', String(Number(button.dataset.zoom) === zoom)));
}

function showViewerControls() {
  for (const [label, zoom] of ZOOMS) {
    const button = element('button', { type: 'button', className: 'zoom', textContent: label });
    button.dataset.zoom = String(zoom);
    button.addEventListener('click', () => setZoom(zoom));
    ui.viewerZoom.append(button);
  }
  ui.viewerClose.addEventListener('click', () => ui.viewer.close());
}

function openViewer(url, name) {
  ui.viewerImage.onload = () => setZoom(1);
  ui.viewerImage.src = url;
  ui.viewerImage.alt = name + ' at full size';
  ui.viewerTitle.textContent = name;
  ui.viewer.showModal();
}
