// The full-size view of a picture, in a dialog of its own: 1:1 in a
// scrollable frame, with zoom steps.
import { ui, element } from './view.js';

const ZOOMS = [['1x', 1], ['2x', 2], ['4x', 4], ['fit', 0]];

// "fit": a picture smaller than the frame enlarged by the largest whole
// factor that fits (its pixels kept square), a larger one shrunk to fit.
function fitFactor() {
  const image = ui.viewerImage;
  const frame = document.getElementById('viewer-frame');
  return Math.floor(Math.min(frame.clientWidth / image.naturalWidth, frame.clientHeight / image.naturalHeight));
}

function setZoom(zoom) {
  const image = ui.viewerImage;
  if (zoom === 0 && fitFactor() >= 1) {
    image.classList.remove('fit');
    image.style.width = image.naturalWidth * fitFactor() + 'px';
  } else if (zoom === 0) {
    image.style.width = '';
    image.classList.add('fit');
  } else {
    image.classList.remove('fit');
    image.style.width = image.naturalWidth * zoom + 'px';
  }
  document.querySelectorAll('.zoom').forEach((button) => button.setAttribute('aria-pressed', String(Number(button.dataset.zoom) === zoom)));
}

export function showViewerControls() {
  for (const [label, zoom] of ZOOMS) {
    const button = element('button', { type: 'button', className: 'zoom', textContent: label });
    button.dataset.zoom = String(zoom);
    button.addEventListener('click', () => setZoom(zoom));
    ui.viewerZoom.append(button);
  }
  ui.viewerClose.addEventListener('click', () => ui.viewer.close());
  ui.viewer.addEventListener('close', closeViewerPicture);
}

// A picture that fits the frame opens at 1x, a larger one fitted. The
// view shows one picture at a time: the one before is let go (its address
// and the browser's decoded copy) when another opens or the view closes.
let viewerUrl = null;

function closeViewerPicture() {
  ui.viewerImage.onload = null;
  ui.viewerImage.removeAttribute('src');
  if (viewerUrl) URL.revokeObjectURL(viewerUrl);
  viewerUrl = null;
}

export function openViewer(blob, name) {
  closeViewerPicture();
  viewerUrl = URL.createObjectURL(blob);
  ui.viewerImage.onload = () => setZoom(fitFactor() >= 1 ? 1 : 0);
  ui.viewerImage.src = viewerUrl;
  ui.viewerImage.alt = name + ' at full size';
  ui.viewerTitle.textContent = name;
  if (!ui.viewer.open) ui.viewer.showModal();
}
