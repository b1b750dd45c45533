// The choices of the moment that the pictures and the icons are converted
// with, read from the page's fields: the format, the densities and
// reverse video.
import { ui } from './view.js';
import { densityProblem, switchesFor } from './resolution.js';

export const FORMAT_NAMES = { '/fw': 'WPG', '/ft': 'TIFF', '/fb': 'BIT', '/fr': 'RLE', '/fi': 'IMG', '/fg': 'GIF', '/fp': 'PCX', '/fn': 'PNG',
  '/fs': 'SVG', '/fc': 'SVG' };

// The program's switches for the page's choices; null while a density is
// bad, each bad field then saying why.
export function chosenSwitches() {
  let bad = false;
  for (const id of ['xDensity', 'yDensity']) {
    const problem = densityProblem(ui[id].value);
    ui[id + 'Problem'].textContent = problem ? problem : '';
    ui[id].setAttribute('aria-invalid', problem ? 'true' : 'false');
    bad = bad || problem !== null;
  }
  if (bad) return null;
  return switchesFor({ format: ui.format.value, x: ui.xDensity.value, y: ui.yDensity.value, reverse: ui.reverse.checked });
}
