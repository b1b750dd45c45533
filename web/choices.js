// The choices of the moment that the pictures and the icons are converted
// with, read from the page's fields: the format, the densities and
// reverse video.
import { ui } from './view.js';
import { densityProblem, switchesFor } from './resolution.js';

import { FORMATS } from 'built:page_facts.js';

// The formats as pubcvt's table names them, the menu's first choice PNG;
// their short names by switch: "/fn" is "PNG".
const FIRST_FORMAT = '/fn';
export const FORMAT_NAMES = Object.fromEntries(FORMATS.map((format) => [format.switch, format.title]));

// The menu of formats, filled from the table.
export function showFormats() {
  const option = (format) => Object.assign(document.createElement('option'), { value: format.switch, textContent: format.menuName });
  ui.format.replaceChildren(...FORMATS.map(option));
  ui.format.value = FIRST_FORMAT;
}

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
