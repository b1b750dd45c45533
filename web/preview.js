// Previews on the cards, each a button that opens the full-size view
// (viewer.js). The workers make the previews (see worker_thumbnail.js),
// and only for the cards that come into view; the page's thread only
// hands their bitmaps to canvases.
import { element } from './view.js';
import { pictureJob } from './picture_jobs.js';
import { openViewer } from './viewer.js';

const PREVIEW_BOX = 240;  // CSS pixels, both ways: the workers' thumbnails fit it
let previewsRunning = 0;

function showPreviewsRunning() {
  document.body.dataset.previewing = previewsRunning > 0 ? 'yes' : 'no';
}

const previewObserver = new IntersectionObserver((entries) => {
  for (const entry of entries) {
    if (!entry.isIntersecting || !entry.target.makePreview) continue;
    previewObserver.unobserve(entry.target);
    entry.target.makePreview();
  }
}, { rootMargin: '400px' });

// Gives `card` the preview of `source` (a Blob) with `switches` once it
// comes into view; a preview that comes back after forgetPreview (new
// choices, the card removed) is dropped. `output` is the converted file
// (a Blob) and `extension` its format's: the full-size view shows it when
// the browser can, else a GIF made when the view is opened.
export function askPreview(card, name, source, switches, { output, extension }) {
  const token = {};
  card.previewToken = token;
  card.makePreview = async () => {
    card.makePreview = null;
    ++previewsRunning;
    showPreviewsRunning();
    try {
      const made = await pictureJob('preview', { source, switches, box: PREVIEW_BOX }, source.size / 4);
      const shown = made.thumbnail && card.previewToken === token && card.isConnected;
      if (shown) {
        const viewable = /^(png|gif)$/i.test(extension) ? async () => output :
          async () => (await pictureJob('viewable', { source, switches }, 2 * source.size)).gif;
        card.prepend(previewButton(name, viewable, made.thumbnail));
      } else if (made.thumbnail) {
        made.thumbnail.bitmap.close();
      }
    } catch {
      // no preview: the card keeps its file and its words
    } finally {
      --previewsRunning;
      showPreviewsRunning();
    }
  };
  previewObserver.observe(card);
}

export function forgetPreview(card) {
  previewObserver.unobserve(card);
  card.previewToken = null;
  card.makePreview = null;
}

// A canvas showing `bitmap` (consumed), as the worker made it: a picture
// that fits enlarged here by its whole `factor`, its pixels kept square.
export function bitmapCanvas(bitmap, { factor = 1, shrunk = false } = {}, className = 'preview') {
  const { width, height } = bitmap;  // gone from the bitmap once it is handed over
  const canvas = element('canvas', { className, width, height });
  canvas.getContext('bitmaprenderer').transferFromImageBitmap(bitmap);
  if (!shrunk) canvas.style.width = width * factor + 'px';
  canvas.classList.add(shrunk ? 'shrunk' : 'enlarged');
  return canvas;
}

// The preview in a frame, as a button that opens the picture at full size
// (the Blob `viewable()` resolves to).
function previewButton(name, viewable, thumbnail) {
  const canvas = bitmapCanvas(thumbnail.bitmap, thumbnail);
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'Preview of ' + name);
  const button = element('button', { type: 'button', className: 'preview-button' }, [canvas]);
  button.setAttribute('aria-label', 'Open ' + name + ' at full size');
  button.addEventListener('click', async () => {
    button.disabled = true;
    try {
      openViewer(await viewable(), name);
    } catch {
      // no full-size view: the card keeps its preview and its file
    } finally {
      button.disabled = false;
    }
  });
  return button;
}
