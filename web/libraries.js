// PrintMaster icon libraries: NAME.SDR paired with NAME.SHP, judged and
// listed by icopik, each icon drawn by pubcvt, saved as a picture or
// copied out by icopik itself.
import { ui, element, showFailure, failureLine, programSaid, fileLink, revokeUrls, showClearable } from './view.js';
import { JobFailure } from './pool.js';
import { pictureJob, zipOf } from './picture_jobs.js';
import { release } from './budget.js';
import { chosenSwitches, FORMAT_NAMES } from './choices.js';
import { NOT_SAVED } from './resolution.js';
import { bitmapCanvas } from './preview.js';

// The icons are saved with the pictures' choices, and refused with them.
class BadChoices extends Error {}

function iconSwitches() {
  const switches = chosenSwitches();
  if (!switches) throw new BadChoices(NOT_SAVED);
  return switches;
}

// The icons' files in the chosen format (or `switches`), named as pmicons
// names them (LIBRARY-N-NAME.ext): [{ name, file } or { icon, error }].
async function iconFiles(library, icons, switches = iconSwitches()) {
  const data = { base: library.base, sdr: library.sdr, shp: library.shp, numbers: icons.map((icon) => icon.number), switches };
  const { pictures } = await pictureJob('icons', data, library.shp.size);
  return pictures.map((picture, i) => (picture.file ? { name: picture.name, file: picture.file } :
    { icon: icons[i], error: picture.error, said: picture.said }));
}

// Takes away what an icon's last action left (its link, its error) and puts `nodes` there.
function showIconResult(item, ...nodes) {
  item.querySelectorAll('a.saved, a.extracted, .error, .said-by').forEach((old) => old.remove());
  revokeUrls(item);
  item.append(...nodes);
  if (nodes[0].tagName === 'A') nodes[0].click();
}

async function saveIcon(library, icon, item) {
  let picture;
  try {
    [picture] = await iconFiles(library, [icon]);
  } catch (failure) {
    if (!(failure instanceof BadChoices)) throw failure;
    picture = { error: failure.message };
  }
  if (picture.error) showIconResult(item, failureLine(picture.error), ...programSaid('pubcvt', [{ text: picture.said, className: 'said' }]));
  else showIconResult(item, fileLink(item, picture.file, picture.name, { className: 'saved' }));
}

// icopik's own icopik.SDR and icopik.SHP, in one zip named after the icon.
async function extractIcon(library, icon, item) {
  const run = await pictureJob('icopik', { sdr: library.sdr, shp: library.shp, answer: String(icon.number) }, library.sdr.size + library.shp.size);
  if (run.status !== 0) {
    showIconResult(item, failureLine(`icopik could not copy icon ${icon.number} ${icon.name.trim()}`),
      ...programSaid('icopik', [{ text: run.out.trim().split('\n').pop(), className: 'said' }]));
    return;
  }
  const zip = await zipOf(['icopik.SDR', 'icopik.SHP'].map((name) => ({ path: name, file: run.files[name] })));
  showIconResult(item, fileLink(item, zip, icon.fileBase + '.zip', { className: 'extracted' }));
}

// Every icon of the library in the chosen format, in one zip; the records
// that are no drawing are named in the note.
async function saveAllIcons(library, icons, note) {
  if (!chosenSwitches()) {
    note.textContent = NOT_SAVED;
    return;
  }
  const format = FORMAT_NAMES[ui.format.value];
  const left = [];
  const entries = [];
  for (const picture of await iconFiles(library, icons)) {
    if (picture.error) left.push(`${picture.icon.number} ${picture.icon.name.trim()}`);
    else entries.push({ path: picture.name, file: picture.file });
  }
  note.textContent = `${entries.length} ${entries.length === 1 ? 'icon' : 'icons'} saved` + (left.length ? `; left out, no drawing: ${left.join(', ')}` : '');
  const owner = note.parentElement;
  owner.querySelectorAll('a.all-saved').forEach((old) => old.remove());
  revokeUrls(owner);
  const link = fileLink(owner, await zipOf(entries), `${library.base}-icons (${format}).zip`, { className: 'all-saved', hidden: true });
  note.after(link);
  link.click();
}

// The libraries whose icons are listed, in the order they came, each with
// its icons: [{ library, icons }]. Their icons go into "Download all".
const librariesListed = [];

// Called whenever a library is listed, removed or left waiting for its
// other half: what "Download all" holds has changed.
let librariesChanged = () => {};

export function whenLibrariesChange(callback) {
  librariesChanged = callback;
}

// The libraries pmicons refuses (no icon name, no drawing), each with its
// line of NOT CONVERTED.txt: library -> { path, why }.
const librariesRefused = new Map();

export const refusedLines = () => [...librariesRefused.values()];

// Whether "Download all" has anything of the libraries: icons, a line, or
// a half waiting for its other file.
export const librariesToSave = () => librariesListed.length > 0 || librariesRefused.size > 0 || halves.size > 0;

// What the user dropped that each of them came in.
export const libraryDrops = () => librariesListed.map(({ library }) => library.drop).concat([...librariesRefused.keys()].map(({ drop }) => drop),
  [...halves.values()].map(({ pair }) => pair.drop));

// Every listed library's icons as pmicons writes them with `switches` (the
// icons named, those with a drawing), each library in a folder of its name
// where it was found, as shown: [{ path, file }], the path
// "DISK1/LIB/SAMPLE/SAMPLE-1-DISC.png" before it is made a zip entry's.
export async function iconEntries(switches) {
  const entries = [];
  for (const { library, icons } of librariesListed) {
    const { shown: [folder] } = await pictureJob('names', { names: [library.folder + library.base] }, 0);
    for (const { name, file } of await iconFiles(library, icons, switches)) if (file) entries.push({ path: `${folder}/${name}`, file });
  }
  return entries;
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
    const save = element('button', { type: 'button', className: 'save-picture' });
    save.dataset.label = label;
    nameSaveButton(save);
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

// `pairKey` is the library's folder and name as pubcvt's rescue rules pair its halves.
const libraryKey = (drop, pairKey) => `${drop || ''}|${pairKey}`;

function removeLibrary(library, section, key) {
  library.removed = true;
  const listed = librariesListed.findIndex((entry) => entry.library === library);
  if (listed >= 0) librariesListed.splice(listed, 1);
  librariesRefused.delete(library);
  if (section.more) iconsObserver.unobserve(section.more);
  section.querySelectorAll('.icon').forEach(revokeUrls);
  revokeUrls(section);
  section.remove();
  librariesShown.delete(key);
  release(library.held);
  library.held = 0;
  showClearable();
  librariesChanged();
}

// A library's icons come in pieces: the first with its section, the next
// when the end of the list comes near the view (or "Show more" is
// pressed), each drawn by one job, so that a library of thousands of icons
// never holds the page up nor draws what nobody looks at.
const ICONS_AT_ONCE = 200;

const iconsObserver = new IntersectionObserver((entries) => {
  for (const entry of entries) if (entry.isIntersecting && entry.target.showMore) entry.target.showMore();
}, { rootMargin: '600px' });

// A piece goes into the list a few icons a frame (each icon's canvas costs
// the page's thread a little), so that no frame waits long.
const ICONS_A_FRAME = 20;

async function showIcons(library, list, icons, from, drawings) {
  const drawn = new Map(drawings.map((drawing) => [drawing.number, drawing]));
  const section = list.closest('.library');
  const to = Math.min(icons.length, from + ICONS_AT_ONCE);
  for (let at = from; at < to; at += ICONS_A_FRAME) {
    if (at > from) await new Promise(requestAnimationFrame);
    if (library.removed) {
      for (const drawing of drawings) if (drawing.bitmap && !drawing.shown) drawing.bitmap.close();
      return;
    }
    list.append(...icons.slice(at, Math.min(to, at + ICONS_A_FRAME)).map((icon) => {
      const drawing = drawn.get(icon.number);
      if (drawing) drawing.shown = true;
      return iconItem(library, icon, drawing);
    }));
  }
  if (to >= icons.length) return;
  const more = element('button', { type: 'button', className: 'more-icons', textContent: `Show more icons (${to} of ${icons.length} shown)` });
  const item = element('li', { className: 'more' }, [more]);
  item.showMore = async () => {
    item.showMore = null;
    iconsObserver.unobserve(item);
    more.disabled = true;
    let next;
    try {
      const numbers = icons.slice(to, to + ICONS_AT_ONCE).map((icon) => icon.number);
      next = await pictureJob('drawings', { base: library.base, sdr: library.sdr, shp: library.shp, numbers }, library.shp.size);
    } catch (failure) {
      if (!(failure instanceof JobFailure)) throw failure;
      next = { drawings: [] };  // the icons all the same, without drawings
    }
    if (library.removed) {
      for (const drawing of next.drawings) if (drawing.bitmap) drawing.bitmap.close();
      return;
    }
    item.remove();
    showIcons(library, list, icons, to, next.drawings);
  };
  more.addEventListener('click', () => item.showMore && item.showMore());
  section.more = item;
  list.append(item);
  iconsObserver.observe(item);
}

async function showLibrary(library) {
  const key = libraryKey(library.drop, library.pairKey);
  if (librariesShown.has(key)) {
    release(library.held);  // the same library added again
    return;
  }
  librariesShown.add(key);
  const section = element('section', { className: 'library' });
  section.dataset.base = library.base;
  const where = library.drop ? `${library.drop}: ` : '';
  const title = `${where}${library.folder}${library.base}`;
  const remove = element('button', { type: 'button', className: 'remove', textContent: 'Remove' });
  remove.setAttribute('aria-label', 'Remove the library ' + title);
  remove.addEventListener('click', () => removeLibrary(library, section, key));
  section.append(element('h3', { textContent: `${title} (${library.sdrName}, ${library.shpName})` }), remove);
  let run;
  try {
    const { base, folder, sdrName, shpName, sdr, shp } = library;
    run = await pictureJob('library', { base, folder, sdrName, shpName, sdr, shp, drawn: ICONS_AT_ONCE },
      4 * (library.sdr.size + library.shp.size));
  } catch (failure) {
    if (!(failure instanceof JobFailure)) throw failure;
    // The section says so; its bytes and its name are let go, so that the
    // same library can be dropped again.
    showFailure(section, `${library.sdrName} and ${library.shpName} could not be read: ${failure.message}`);
    ui.libraryList.append(section);
    librariesShown.delete(key);
    release(library.held);
    library.held = 0;
    library.sdr = library.shp = null;
    showClearable();
    return;
  }
  if (library.removed) return;
  const { icons } = run;
  if (run.refused) librariesRefused.set(library, run.refused);
  if (run.status !== 0) {
    showFailure(section, icons.length === 0 ? `${library.sdrName} holds no icon records` : `icopik stopped at a fault after listing the icons of ${title}`);
    section.append(...programSaid('icopik', [{ text: run.said, className: 'said' }]));
  }
  if (icons.length > 0) {
    librariesListed.push({ library, icons });
    const note = element('p', { className: 'saved-note', role: 'status' });
    const all = element('button', { type: 'button', className: 'all-icons', textContent: 'All icons as pictures (zip)' });
    all.addEventListener('click', () => saveAllIcons(library, icons, note));
    section.append(all, note);
  }
  const list = element('ul', { className: 'icons' });
  section.append(list);
  ui.libraryList.append(section);
  showIcons(library, list, icons, 0, run.drawings);
  showClearable();
  librariesChanged();
}

// "Save as PNG", named for those who cannot see the icon beside it with
// the words they see first ("Save as PNG: icon 3 DIAMOND").
function nameSaveButton(button) {
  const words = 'Save as ' + FORMAT_NAMES[ui.format.value];
  button.textContent = words;
  button.setAttribute('aria-label', `${words}: icon ${button.dataset.label}`);
}

// Keeps every "Save as" button's format the chosen one.
export function showIconFormat() {
  document.querySelectorAll('.save-picture').forEach(nameSaveButton);
}

// What "All icons as pictures" said and saved was of the old choices.
export function forgetIconsSaved() {
  for (const note of document.querySelectorAll('.library .saved-note')) {
    note.textContent = '';
    note.parentElement.querySelectorAll('a.all-saved').forEach((old) => old.remove());
    revokeUrls(note.parentElement);
  }
}

// Halves of libraries still waiting for their other file, by libraryKey:
// { pair, note }. A library's two files pair across drops.
const halves = new Map();

// A waiting half's file, and the name of the one it waits for.
const halfAndOther = (pair) => (pair.sdr ? [pair.sdrName, pair.base + '.SHP'] : [pair.shpName, pair.base + '.SDR']);

// Every half still waiting, for NOT CONVERTED.txt: [{ half: { folder, here, missing } }].
export function halvesLeftOut() {
  return [...halves.values()].map(({ pair }) => {
    const [here, missing] = halfAndOther(pair);
    return { half: { folder: pair.folder, here, missing } };
  });
}

// Pairs NAME.SDR with NAME.SHP within one folder of one drop, the name's
// letter case ignored: [{ name, folder, source, held, drop, library }],
// `library` the half's facts by pubcvt's rescue rules ({ base, names, key }).
// A file whose other half has not come says it waits for it, until it comes.
export async function addLibraries(files) {
  const ready = [];
  for (const { name, folder, source, held = 0, drop = null, library } of files) {
    const key = libraryKey(drop, library.key);
    if (!halves.has(key)) halves.set(key, { pair: { base: library.base, folder, drop, pairKey: library.key, held: 0 }, note: null });
    const half = halves.get(key);
    half.pair.held += held;
    if (library.names) Object.assign(half.pair, { sdr: source, sdrName: name });
    else Object.assign(half.pair, { shp: source, shpName: name });
    if (half.pair.sdr && half.pair.shp) {
      halves.delete(key);
      if (half.note) half.note.remove();
      ready.push(half.pair);
    }
  }
  for (const { pair, note } of halves.values()) {
    if (note) continue;
    const [here, missing] = halfAndOther(pair);
    // Beside the chooser, in the words of the screen: drop on one with a pointer, choose on a touch screen.
    const text = `${pair.folder}${here} is here: waiting for ${pair.folder}${missing}, the library's other file (`;
    const words = [text, element('span', { className: 'on-pointer', textContent: 'drop it too' }),
      element('span', { className: 'on-touch', textContent: 'choose it too' }), ')'];
    const shown = element('p', { className: 'waiting-half', role: 'status' }, words);
    halves.get(libraryKey(pair.drop, pair.pairKey)).note = shown;
    ui.libraryHalves.append(shown);
  }
  for (const library of ready) await showLibrary(library);  // each says in its section what went wrong
  showClearable();
  librariesChanged();
}

// "Clear everything" takes the libraries and the halves waiting too.
export function clearLibraries() {
  for (const section of [...ui.libraryList.querySelectorAll('.library')]) section.querySelector('.remove').click();
  for (const { pair, note } of halves.values()) {
    release(pair.held);
    if (note) note.remove();
  }
  halves.clear();
  ui.libraryList.replaceChildren();
  ui.libraryHalves.replaceChildren();
  showClearable();
  librariesChanged();
}
