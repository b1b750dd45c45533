// The batch of ART pictures: a card for each, converted by pubcvt in the
// workers with the choices of the moment, in the order they came, and
// every picture in one zip at the end.
import { ui, element, showFailure, programSaid, fileLink, blobUrl, revokeUrls, showClearable } from './view.js';
import { pictureJob, zipOf, POOL_SIZE } from './picture_jobs.js';
import { release } from './budget.js';
import { chosenSwitches, FORMAT_NAMES } from './choices.js';
import { PAUSED } from './resolution.js';
import { sizeText, plainName } from './words.js';
import { askPreview, forgetPreview } from './preview.js';
import { iconEntries, halvesLeftOut, librariesToSave, libraryDrops, refusedLines } from './libraries.js';

// { name, folder, source (a Blob), held, card, result, converting, keepRows }:
// `keepRows` once the user asked for the rows of a picture cut short, which
// are then saved with every later choice too.
export const pictures = [];
let conversionRound = 0;
let cardIds = 0;
let running = 0;

// The ART pictures of archives that were left out: [{ path, reason, line, drop }]
// (`line` the note's line that says so, `drop` what the user dropped), counted with the batch and in its
// NOT CONVERTED.txt.
const picturesLeftOut = [];

export function leavePictureOut(leftOut) {
  picturesLeftOut.push(leftOut);
}

// The other members archives refused ([{ path, reason, drop }]) and the archives
// not opened ([{ path, why, drop }]), named in NOT CONVERTED.txt after the pictures.
const othersLeftOut = [];

export function leaveOtherOut(leftOut) {
  othersLeftOut.push(leftOut);
}

function forgetPicture(picture) {
  revokeUrls(picture.card);
  forgetPreview(picture.card);
  picture.card.remove();
  pictures.splice(pictures.indexOf(picture), 1);
  release(picture.held);
  picture.held = 0;
}

// A card shown, with "Show only the failed" as it is.
const cardShown = (card) => !ui.onlyFailed.checked || card.classList.contains('failed');

function removePicture(picture) {
  const cards = [...ui.cards.children];
  const at = cards.indexOf(picture.card);
  const next = cards.slice(at + 1).find(cardShown) || cards.slice(0, at).reverse().find(cardShown);
  forgetPicture(picture);
  // The focus goes to the next shown card's Remove (the list's heading
  // after the last one), not to the page.
  const focus = (next && next.querySelector('.remove')) || document.getElementById('pictures-title');
  if (document.activeElement === document.body) focus.focus();
  showProgress();
}

function cardHead(picture) {
  picture.card.dataset.name = picture.name;
  const remove = element('button', { type: 'button', className: 'remove', textContent: 'Remove' });
  remove.setAttribute('aria-label', 'Remove ' + picture.shownFolder + picture.shownName);
  remove.addEventListener('click', () => removePicture(picture));
  return [element('div', { className: 'name', textContent: picture.shownFolder + picture.shownName }), remove];
}

function showWaiting(picture) {
  revokeUrls(picture.card);
  forgetPreview(picture.card);
  picture.card.className = 'card waiting';
  picture.card.replaceChildren(...cardHead(picture), element('p', { className: 'state', textContent: 'waiting' }));
}

// What pubcvt said, folded under the card's own words: its error line,
// and its summary lines (below its banner and blank line).
const pubcvtSaid = (result) => programSaid('pubcvt', [{ text: result.status !== 0 && result.err.trim(), className: 'said' },
  { text: result.out.split('\n').slice(2).join('\n').trim(), className: 'summary' }]);

// The plain sentence a failed card leads with: pubcvt's rescue rules' (the
// job convert's), or why the job itself failed.
const failureSentence = (picture) => picture.result.failure || picture.result.sentence;

function showCard(picture, switches) {
  const { card, result } = picture;
  revokeUrls(card);
  card.replaceChildren(...cardHead(picture));
  card.className = 'card';
  // A picture cut short is previewed from the rows it has.
  const shown = result.rescue ? result.rescue.cut : picture.source;
  if (result.status === 0 || result.rescue) askPreview(card, picture.shownName, shown, switches, result);
  if (result.status !== 0) {
    card.classList.add('failed');
    showFailure(card, failureSentence(picture));
    card.append(...pubcvtSaid(result));
    if (result.rescue && !picture.keepRows) card.append(rescueButton(picture));
    return;
  }
  if (result.rescued) {
    card.classList.add('rescued');
    card.append(element('p', { className: 'why', textContent: result.sentence + ': those are saved' }));
  }
  card.append(...pubcvtSaid(result));
  const sizes = `${picture.shownName} ${sizeText(picture.source.size)} → ${result.outputName} ${sizeText(result.output.size)}`;
  card.append(element('p', { className: 'sizes', textContent: sizes }));
  // Saved under the name its zip entry has, one any system can write, and
  // the link says that name.
  const saved = result.savedName;
  const link = fileLink(card, result.output, saved, { className: result.rescued ? 'download rescued' : 'download', textContent: 'Download ' + saved });
  card.append(link);
  if (result.rescued && picture.keepRows === 'now') {
    picture.keepRows = 'always';
    link.click();
  }
}

// "Save the 62 rows that are there", for a picture cut short: from then
// on its rows are a file of the batch, made anew with every choice.
function rescueButton(picture) {
  const { rows } = picture.result.rescue;
  const button = element('button', { type: 'button', className: 'rescue', textContent: `Save the ${rows} ${rows === 1 ? 'row' : 'rows'} that are there` });
  button.addEventListener('click', () => {
    picture.keepRows = 'now';
    picture.result = null;
    showWaiting(picture);
    convertWaiting();
  });
  return button;
}

// The rows a picture cut short holds, converted as a picture of its own;
// `cut` is the failed conversion's result, given back should this fail too.
async function rescueRows(picture, data, cut) {
  const saved = await pictureJob('rescue', data, 2 * picture.source.size);
  if (saved.status !== 0) return cut;
  return { ...saved, rescued: true, rescue: cut.rescue, sentence: cut.sentence };
}

// Links to the pictures that failed, the cards' and then those left in
// their archives (the first ten by name); [{ line, name }] each.
function showFailedLinks(failures) {
  for (const { line } of failures) line.id ||= 'failed-' + (++cardIds);
  ui.firstFailed.hidden = failures.length === 0;
  if (failures.length) ui.firstFailed.href = '#' + failures[0].line.id;
  const shown = failures.slice(0, 10);
  const ids = shown.map(({ line }) => line.id).join(' ');
  if (ui.failedLinks.dataset.shown === ids && ui.failedLinks.dataset.more === String(failures.length)) return;
  ui.failedLinks.dataset.shown = ids;
  ui.failedLinks.dataset.more = String(failures.length);
  ui.failedLinks.replaceChildren(...shown.map(({ line, name }) => element('a', { href: '#' + line.id, textContent: name })));
  if (failures.length > shown.length) ui.failedLinks.append(`and ${failures.length - shown.length} more`);
}

// Every picture found is counted once: converted (the rows of one cut
// short among them), failed, left in its archive, or waiting.
export function showProgress() {
  const done = pictures.filter((p) => p.result && p.result.status === 0).length;
  const inPart = pictures.filter((p) => p.result && p.result.rescued).length;
  const failedOnes = pictures.filter((p) => p.result && p.result.status !== 0);
  const failed = failedOnes.length;
  const leftOut = picturesLeftOut.length;
  showFailedLinks(failedOnes.map((p) => ({ line: p.card, name: p.shownFolder + p.shownName }))
    .concat(picturesLeftOut.map(({ line, path }) => ({ line, name: path }))));
  const found = pictures.length + leftOut;
  ui.progress.max = Math.max(found, 1);
  ui.progress.value = done + failed + leftOut;
  ui.failedBar.style.width = found ? `${(100 * (failed + leftOut)) / found}%` : '0';
  const waiting = pictures.length - done - failed;
  const paused = chosenSwitches() === null;
  ui.progressText.textContent = found === 0 ? '' : `${done} converted` + (inPart ? ` (${inPart} in part)` : '') + `, ${failed} failed` +
    (leftOut ? `, ${leftOut} left out` : '') + (waiting ? `, ${waiting} waiting` : '') + (paused ? `: ${PAUSED}` : '');
  speakProgress(done + failed + leftOut, found);
  // "Download all" only once the batch is done; what is done so far is a
  // choice of its own. While a field is bad, what was converted with the
  // last good choices is still there to save. A drop with no picture
  // converted still has its zip once there is anything for it: the
  // libraries' icons, or the lines of NOT CONVERTED.txt.
  const somethingElse = failed > 0 || leftOut > 0 || othersLeftOut.length > 0 || librariesToSave();
  ui.downloadAll.disabled = waiting > 0 || (done === 0 && (paused || !somethingElse));
  ui.downloadAll.textContent = waiting > 0 && done > 0 ? 'Download all (zip) when done' : 'Download all (zip)';
  // A drop of libraries alone shows its "Download all" without a bar of no pictures.
  ui.progressLine.hidden = found === 0 && ui.downloadAll.disabled;
  ui.progress.parentElement.hidden = found === 0;
  ui.downloadDone.hidden = waiting === 0 || done === 0;
  ui.downloadDone.textContent = `Download the ${done} done so far`;
  showClearable();
  document.body.dataset.converting = running > 0 || dropsNaming > 0 || (waiting > 0 && !paused) ? 'yes' : 'no';
}

// The progress read out at the start of a batch, at every tenth of it and
// at its end, not at every picture.
let tenthSpoken = -1;

function speakProgress(finished, all) {
  const tenth = all === 0 ? -1 : Math.floor((10 * finished) / all);
  if (tenth === tenthSpoken) return;
  tenthSpoken = tenth;
  ui.progressSpoken.textContent = all === 0 ? '' : ui.progressText.textContent;
}

// Converts every picture still waiting with the choices of the moment, as
// many at once as the pool has workers and one more waiting for each (so
// that a worker done with one picture starts the next at once, not after
// the page has shown the last), in list order; a result that comes
// back after the choices changed is dropped, and its picture converted
// again. A job that fails (its worker died or ran past its time) fails
// its card, with the reason. The pictures being converted are bounded in
// bytes too: a worker reading a large picture where it lies leaves the
// blocks it read for its garbage collector, so that eight pictures of
// 63 MB at once would take the page past its memory bound.
const CONVERTING_BYTES = 256 * 1000 * 1000;
let convertingBytes = 0;

function convertWaiting() {
  const switches = chosenSwitches();
  if (!switches) showPaused();
  for (const picture of pictures) {
    if (!switches || running >= 2 * POOL_SIZE) break;
    if (picture.result !== null || picture.converting) continue;
    if (running > 0 && convertingBytes + picture.source.size > CONVERTING_BYTES) break;  // in list order, once room is made
    convertOne(picture, switches);
  }
  if (cardsDone.length === 0) showProgress();  // else the next frame shows it
}

async function convertOne(picture, switches) {
  const round = conversionRound;
  picture.converting = true;
  ++running;
  const bytes = picture.source.size;
  convertingBytes += bytes;
  let result;
  try {
    const data = { source: picture.source, name: picture.name, switches };
    result = await pictureJob('convert', data, 2 * picture.source.size);
    if (result.status !== 0 && result.rescue && picture.keepRows) result = await rescueRows(picture, data, result);
  } catch (failure) {
    result = { status: -1, out: '', err: '', sentence: 'pubcvt could not convert it: ' + failure.message, extension: null };
    // The browser's own bound on the files a page holds (a private
    // window's, in memory) stops it giving the page's file back to read.
    if (/FileReaderSync|NotReadable|could not be read/i.test(failure.message)) {
      result.sentence = `the browser would not give ${picture.shownName} back to the page to read (it holds too many files for this window): ` +
        'remove some pictures, or open fewer at once, and try again';
    }
  }
  result.switches = switches;
  --running;
  convertingBytes -= bytes;
  picture.converting = false;
  if (round === conversionRound && pictures.includes(picture)) {
    picture.result = result;
    showSoon(picture, switches);
  }
  convertWaiting();
}

// Cards done since the last frame, shown together at the next one: a batch
// then costs the page one layout a frame, not one a picture.
let cardsDone = [];

function showSoon(picture, switches) {
  if (cardsDone.length === 0) requestAnimationFrame(showCardsDone);
  cardsDone.push({ picture, result: picture.result, switches });
}

function showCardsDone() {
  for (const { picture, result, switches } of cardsDone) if (pictures.includes(picture) && picture.result === result) showCard(picture, switches);
  cardsDone = [];
  showProgress();
}

// Takes [{ name, folder, source, held, drop }] as new cards, at the end of
// the list; `drop` names what the user dropped that the picture came in.
// Drops come in as cards in the order they came, each once its names are known.
// Until they are, the batch is not done (its left out may be counted already).
export let dropsTaken = Promise.resolve();
let dropsNaming = 0;

export function addPictures(files) {
  if (files.length === 0) return;
  ++dropsNaming;
  // The names as the programs show them, asked once for the whole drop.
  const named = pictureJob('names', { names: files.flatMap(({ name, folder }) => [folder, name]) }, 0);
  const add = (shown) => {
    --dropsNaming;
    addNamedPictures(files, shown);
  };
  dropsTaken = dropsTaken.then(() => named).then(({ shown }) => add(shown), () => add(null));
}

// Without the names (their job failed), what a name's characters are is
// shown (plainName), not what they do.
function addNamedPictures(files, shown) {
  files.forEach(({ name, folder, source, held = 0, drop = null }, i) => {
    const picture = { name, folder, source, held, drop,
      shownFolder: shown ? shown[2 * i] : plainName(folder), shownName: shown ? shown[2 * i + 1] : plainName(name),
      card: element('li', { className: 'card' }), result: null, converting: false };
    showWaiting(picture);
    ui.cards.append(picture.card);
    pictures.push(picture);
  });
  convertWaiting();
}

// While a field is bad nothing is converted, and every card says so: a
// waiting card what it waits for, a done one that it is out of date.
function showPaused() {
  for (const picture of pictures) {
    const { card } = picture;
    if (card.querySelector('.held')) continue;
    if (picture.result === null) card.querySelector('.state').textContent = PAUSED;
    else card.insertBefore(element('p', { className: 'held', textContent: 'Out of date: ' + PAUSED }), card.children[1] || null);
    card.classList.add('stale');
  }
}

// Every picture again with the new choices.
export function choicesChanged() {
  if (chosenSwitches() === null) {
    ++conversionRound;  // what comes back now is of the old choices
    showPaused();
    showProgress();
    return;
  }
  ++conversionRound;
  for (const picture of pictures) {
    picture.result = null;
    showWaiting(picture);
  }
  convertWaiting();
}

// "Show only the failed".
export function showOnlyFailed() {
  document.body.classList.toggle('only-failed', ui.onlyFailed.checked);
}

// "Clear the pictures" takes every card, and what archives left out.
export function forgetPictures() {
  for (const picture of [...pictures]) forgetPicture(picture);
  picturesLeftOut.length = 0;
  othersLeftOut.length = 0;
  revokeUrls(ui.zipLink);
}

// One zip, each file under its picture's folder, then every library's
// icons in a folder of the library's name; names that would meet get
// " (2)", " (3)" before their extension.
// The zip is named after what was dropped ("DISK1 (PNG).zip"), or
// "pictures (PNG).zip" for several drops, and holds NOT CONVERTED.txt,
// a line for every picture, then every library pmicons refuses, then
// every other member, left out and why, and for every library half whose
// other file has not come, whenever one was.
export async function downloadAll() {
  const converted = (picture) => picture.result && picture.result.status === 0;
  const done = pictures.filter(converted);
  const left = pictures.filter((picture) => !converted(picture)).map((picture) => {
    const path = picture.shownFolder + picture.shownName;
    return picture.result ? { path, name: picture.shownName, error: picture.result.err, sentence: picture.result.sentence } : { path, waiting: true };
  }).concat(refusedLines(), picturesLeftOut.map(({ path, reason }) => ({ path, reason })), othersLeftOut, halvesLeftOut());
  // The icons in the pictures' format, the last good choices' while a field
  // is bad; with no picture converted, the choices of the moment.
  const switches = done.length ? done[0].result.switches : chosenSwitches();
  const icons = await iconEntries(switches);
  const paths = done.map((picture) => picture.shownFolder + picture.result.outputName).concat(icons.map(({ path }) => path),
    left.length ? ['NOT CONVERTED.txt'] : []);
  const named = await pictureJob('zipNames', { paths, left }, 0);
  const entries = done.map((picture, i) => ({ path: named.paths[i], file: picture.result.output }))
    .concat(icons.map(({ file }, i) => ({ path: named.paths[done.length + i], file })));
  if (left.length) entries.push({ path: named.paths[entries.length], file: new Blob([named.notConverted], { type: 'text/plain' }) });
  const drops = new Set(pictures.map((picture) => picture.drop || null));
  // Without a picture, the drop is the one the icons and the lines came from.
  if (drops.size === 0) for (const drop of [...picturesLeftOut, ...othersLeftOut].map((one) => one.drop).concat(libraryDrops())) drops.add(drop || null);
  const base = drops.size === 1 && !drops.has(null) ? [...drops][0] : 'pictures';
  const zip = await zipOf(entries);
  revokeUrls(ui.zipLink);  // the last zip's address
  ui.zipLink.href = blobUrl(ui.zipLink, zip);
  // Named after the format the files are in: the last good choices', while a field is bad.
  ui.zipLink.download = `${base} (${FORMAT_NAMES[switches[0]]}).zip`;
  ui.zipLink.click();
}
