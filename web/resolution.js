// The densities the user types, and the words the page says of them:
// empty (pubcvt's own, 72 across, the vertical one as across) or a whole
// number of dots to the inch that pubcvt's /x and /y take.
export const RESOLUTION_RULE = 'a whole number from 1 to 65535';
// While a density is bad nothing is converted or saved.
export const PAUSED = 'waiting for a valid resolution';
export const NOT_SAVED = 'Not saved: the resolution is not ' + RESOLUTION_RULE;

// What is wrong with a density's text, or null when it is good.
export function densityProblem(text) {
  const density = text.trim();
  if (density === '') return null;
  if (!/^[0-9]+$/.test(density) || Number(density) < 1 || Number(density) > 65535) return RESOLUTION_RULE;
  return null;
}

// The program's switches for the choices: `format` is its /f switch, `x`
// and `y` the densities' text (good ones), `reverse` reverse video.
export function switchesFor({ format, x, y, reverse }) {
  const switches = [format];
  if (x.trim()) switches.push('/x' + Number(x.trim()));
  if (y.trim()) switches.push('/y' + Number(y.trim()));
  if (reverse) switches.push('/v');
  return switches;
}
