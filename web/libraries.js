// PrintMaster icon libraries: NAME.SDR paired with NAME.SHP, judged and
// listed by icopik, each icon drawn by pubcvt, saved as a picture or
// copied out by icopik itself.
'use strict';
/* global ui, element, showFailure, failureLine, fileLink, revokeUrls, pictureJob, zipOf, chosenSwitches, bitmapCanvas, releaseHeld,
   showClearable */

// icopik's listing as it printed it after its first line: the number
// field, a blank and the 16 bytes of each name as code page 437 glyphs,
// four entries to a line, up to the first text that is no entry (its
// question).
function parseListing(out) {
  const glyphs = Array.from(out.slice(out.indexOf('\n') + 1));
  const icons = [];
  let at = 0;
  for (;;) {
    while (at < glyphs.length && (glyphs[at] === ' ' || glyphs[at] === '\n')) ++at;
    let digits = '';
    while (at < glyphs.length && glyphs[at] >= '0' && glyphs[at] <= '9') digits += glyphs[at++];
    if (!digits || glyphs[at] !== ' ') break;
    ++at;
    icons.push({ number: Number(digits), name: glyphs.slice(at, at + 16).join('') });
    at += 16;
  }
  return icons;
}

const FORMAT_NAMES = { '/fw': 'WPG', '/ft': 'TIFF', '/fb': 'BIT', '/fr': 'RLE', '/fi': 'IMG', '/fg': 'GIF', '/fp': 'PCX', '/fn': 'PNG', '/fs': 'SVG', '/fc': 'SVG' };

// The icons are saved with the pictures' choices, and refused with them.
class BadChoices extends Error {}

function iconSwitches() {
  const switches = chosenSwitches();
  if (!switches) throw new BadChoices('Not saved: the resolution is not a whole number from 1 to 65535');
  return switches;
}

// The icons' files in the chosen format, named as pmicons names them
// (LIBRARY-N-NAME.ext): [{ name, file } or { icon, error }].
async function iconPictures(library, icons) {
  const data = { base: library.base, sdr: library.sdr, shp: library.shp, numbers: icons.map((icon) => icon.number), switches: iconSwitches() };
  const { pictures } = await pictureJob('icons', data, library.shp.size);
  return pictures.map((picture, i) => (picture.file ? { name: picture.name, file: picture.file } : { icon: icons[i], error: picture.error }));
}

// Takes away what an icon's last action left (its link, its error) and puts `node` there.
function showIconResult(item, node) {
  item.querySelectorAll('a.saved, a.extracted, .error').forEach((old) => old.remove());
  revokeUrls(item);
  item.append(node);
  if (node.tagName === 'A') node.click();
}

async function saveIcon(library, icon, item) {
  let picture;
  try {
    [picture] = await iconPictures(library, [icon]);
  } catch (failure) {
    if (!(failure instanceof BadChoices)) throw failure;
    picture = { error: failure.message };
  }
  if (picture.error) showIconResult(item, failureLine(picture.error));
  else showIconResult(item, fileLink(item, picture.file, picture.name, { className: 'saved' }));
}

// icopik's own icopik.SDR and icopik.SHP, in one zip named after the icon.
async function extractIcon(library, icon, item) {
  const run = await pictureJob('icopik', { sdr: library.sdr, shp: library.shp, answer: String(icon.number) }, library.sdr.size + library.shp.size);
  if (run.status !== 0) {
    showIconResult(item, failureLine(run.out.trim().split('\n').pop()));
    return;
  }
  const zip = await zipOf(['icopik.SDR', 'icopik.SHP'].map((name) => ({ path: name, file: run.files[name] })));
  showIconResult(item, fileLink(item, zip, icon.fileBase + '.zip', { className: 'extracted' }));
}

// Every drawn icon of the library in the chosen format, in one zip.
async function saveAllIcons(library, icons, note) {
  if (!chosenSwitches()) {
    note.textContent = 'Not saved: the resolution is not a whole number from 1 to 65535';
    return;
  }
  const drawn = icons.filter((icon) => icon.drawn);
  const left = icons.filter((icon) => !icon.drawn).map((icon) => `${icon.number} ${icon.name.trim()}`);
  const entries = [];
  for (const picture of await iconPictures(library, drawn)) {
    if (picture.error) left.push(`${picture.icon.number} ${picture.icon.name.trim()}`);
    else entries.push({ path: picture.name, file: picture.file });
  }
  note.textContent = `${entries.length} ${entries.length === 1 ? 'icon' : 'icons'} saved` + (left.length ? `; left out, no drawing: ${left.join(', ')}` : '');
  const owner = note.parentElement;
  owner.querySelectorAll('a.all-saved').forEach((old) => old.remove());
  revokeUrls(owner);
  const link = fileLink(owner, await zipOf(entries), library.base + '-icons.zip', { className: 'all-saved', hidden: true });
  note.after(link);
  link.click();
}

function iconItem(library, icon, drawing) {
  const item = element('li', { className: 'icon' });
  item.dataset.number = String(icon.number);
  const label = `${icon.number} ${icon.name.trim()}`;
  icon.drawn = Boolean(drawing && drawing.bitmap);
  let picture = element('div', { className: 'no-preview', textContent: 'no preview' });
  if (icon.drawn) {
    picture = bitmapCanvas(drawing.bitmap, {}, 'icon-drawing');
    picture.setAttribute('role', 'img');
    picture.setAttribute('aria-label', 'Icon ' + label);
  }
  const extract = element('button', { type: 'button', className: 'extract', textContent: 'Extract ' + label });
  extract.addEventListener('click', () => extractIcon(library, icon, item));
  const buttons = [extract];
  if (icon.drawn) {
    const save = element('button', { type: 'button', className: 'save-picture', textContent: 'Save as ' + FORMAT_NAMES[ui.format.value] });
    save.dataset.label = label;
    save.setAttribute('aria-label', `Save icon ${label} as ${FORMAT_NAMES[ui.format.value]}`);
    save.addEventListener('click', () => saveIcon(library, icon, item));
    buttons.push(save);
  }
  item.append(picture, element('div', { className: 'name', textContent: `${icon.number} ${icon.name}` }), ...buttons);
  return item;
}

// Libraries shown, by where they came from and their folder and name: the
// same files dropped again are shown once, the same name from another
// archive or folder again, with where it came from.
const librariesShown = new Set();

const libraryKey = (drop, folder, base) => `${drop || ''}|${(folder + base).toUpperCase()}`;

function removeLibrary(section, key, held) {
  section.querySelectorAll('.icon').forEach(revokeUrls);
  revokeUrls(section);
  section.remove();
  librariesShown.delete(key);
  releaseHeld(held);
  showClearable();
}

async function showLibrary(library) {
  const key = libraryKey(library.drop, library.folder, library.base);
  if (librariesShown.has(key)) {
    releaseHeld(library.held);  // the same library added again
    return;
  }
  librariesShown.add(key);
  const run = await pictureJob('library', { base: library.base, sdr: library.sdr, shp: library.shp }, 4 * (library.sdr.size + library.shp.size));
  const section = element('section', { className: 'library' });
  section.dataset.base = library.base;
  const where = library.drop ? `${library.drop}: ` : '';
  const title = `${where}${library.folder}${library.base}`;
  const remove = element('button', { type: 'button', className: 'remove', textContent: 'Remove' });
  remove.setAttribute('aria-label', 'Remove the library ' + title);
  remove.addEventListener('click', () => removeLibrary(section, key, library.held));
  section.append(element('h3', { textContent: `${title} (${library.sdrName}, ${library.shpName})` }), remove);
  const icons = parseListing(run.out);
  if (run.status !== 0) {
    showFailure(section, run.out.trim().split('\n').pop());
    if (icons.length === 0) section.append(element('p', { className: 'why', textContent: `${library.sdrName} holds no icon records` }));
  }
  const drawings = new Map(run.drawings.map((drawing) => [drawing.number, drawing]));
  const list = element('ul', { className: 'icons' });
  for (const icon of icons) {
    const drawing = drawings.get(icon.number) || { fileBase: `${library.base}-${icon.number}` };
    icon.fileBase = drawing.fileBase;
    list.append(iconItem(library, icon, drawing));
  }
  if (icons.some((icon) => icon.drawn)) {
    const note = element('p', { className: 'saved-note', role: 'status' });
    const all = element('button', { type: 'button', className: 'all-icons', textContent: 'All icons as pictures (zip)' });
    all.addEventListener('click', () => saveAllIcons(library, icons, note));
    section.append(all, note);
  }
  section.append(list);
  ui.libraryList.append(section);
  showClearable();
}

// Keeps every "Save as" button's format the chosen one.
function showIconFormat() {
  const name = FORMAT_NAMES[ui.format.value];
  document.querySelectorAll('.save-picture').forEach((button) => {
    button.textContent = 'Save as ' + name;
    button.setAttribute('aria-label', `Save icon ${button.dataset.label} as ${name}`);
  });
}

// Halves of libraries still waiting for their other file, by libraryKey:
// { pair, note }. A library's two files pair across drops.
const halves = new Map();

// Pairs NAME.SDR with NAME.SHP within one folder of one drop, the name's
// letter case ignored: [{ name, folder, source, held, drop }]. A file whose
// other half has not come says it waits for it, until it comes.
async function addLibraries(files) {
  const ready = [];
  for (const { name, folder, source, held = 0, drop = null } of files) {
    const base = name.replace(/\.(sdr|shp)$/i, '');
    const key = libraryKey(drop, folder, base);
    if (!halves.has(key)) halves.set(key, { pair: { base, folder, drop, held: 0 }, note: null });
    const half = halves.get(key);
    half.pair.held += held;
    if (/\.sdr$/i.test(name)) Object.assign(half.pair, { sdr: source, sdrName: name });
    else Object.assign(half.pair, { shp: source, shpName: name });
    if (half.pair.sdr && half.pair.shp) {
      halves.delete(key);
      if (half.note) half.note.remove();
      ready.push(half.pair);
    }
  }
  for (const { pair, note } of halves.values()) {
    if (note) continue;
    const [here, missing] = pair.sdr ? [pair.sdrName, pair.base + '.SHP'] : [pair.shpName, pair.base + '.SDR'];
    const text = `${pair.folder}${here} is here: waiting for ${pair.folder}${missing}, the library's other file (drop it too)`;
    halves.get(libraryKey(pair.drop, pair.folder, pair.base)).note = element('p', { className: 'waiting-half', role: 'status', textContent: text });
    ui.libraryList.append(halves.get(libraryKey(pair.drop, pair.folder, pair.base)).note);
  }
  for (const library of ready) await showLibrary(library);
  showClearable();
}

// "Clear the list" takes the libraries and the halves waiting too.
function clearLibraries() {
  for (const section of [...ui.libraryList.querySelectorAll('.library')]) section.querySelector('.remove').click();
  for (const { pair, note } of halves.values()) {
    releaseHeld(pair.held);
    if (note) note.remove();
  }
  halves.clear();
  ui.libraryList.replaceChildren();
  showClearable();
}
