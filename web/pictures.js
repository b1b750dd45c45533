// The batch of ART pictures: a card for each, converted by pubcvt in the
// workers with the choices of the moment, in the order they came, and
// every picture in one zip at the end.
'use strict';
/* global ui, element, showFailure, sizeText, fileLink, blobUrl, revokeUrls, pictureJob, zipOf, POOL_SIZE, safeZipPath,
   uniquePath, safeFileName, releaseHeld, askPreview, forgetPreview, picturesLeftOut, showClearable */

const pictures = [];  // { name, folder, source (a Blob), held, card, result, converting }
let conversionRound = 0;
let cardIds = 0;
let running = 0;

// `id` is the field's key in `ui`: xDensity or yDensity.
function densityProblem(id) {
  const text = ui[id].value.trim();
  if (text === '') return null;
  if (!/^[0-9]+$/.test(text) || Number(text) < 1 || Number(text) > 65535) return 'a whole number from 1 to 65535';
  return null;
}

// The program's switches for the page's choices; null while a density is bad.
function chosenSwitches() {
  let bad = false;
  for (const id of ['xDensity', 'yDensity']) {
    const problem = densityProblem(id);
    ui[id + 'Problem'].textContent = problem ? problem : '';
    ui[id].setAttribute('aria-invalid', problem ? 'true' : 'false');
    bad = bad || problem !== null;
  }
  if (bad) return null;
  const switches = [ui.format.value];
  const x = ui.xDensity.value.trim();
  const y = ui.yDensity.value.trim();
  if (x) switches.push('/x' + Number(x));
  if (y) switches.push('/y' + Number(y));
  if (ui.reverse.checked) switches.push('/v');
  return switches;
}

function removePicture(picture) {
  revokeUrls(picture.card);
  forgetPreview(picture.card);
  const next = picture.card.nextElementSibling || picture.card.previousElementSibling;
  picture.card.remove();
  pictures.splice(pictures.indexOf(picture), 1);
  releaseHeld(picture.held);
  picture.held = 0;
  // The focus goes to the next card's Remove (the list's heading after the
  // last card), not to the page.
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

function showCard(picture, switches) {
  const { card, result } = picture;
  revokeUrls(card);
  card.replaceChildren(...cardHead(picture));
  card.className = 'card';
  if (result.status === 0) askPreview(card, picture.shownName, picture.source, switches, result);
  // The program's summary lines (below its banner and blank line), folded away.
  const summary = result.out.split('\n').slice(2).join('\n').trim();
  if (summary) {
    card.append(element('details', {}, [element('summary', { textContent: 'What pubcvt said' }),
      element('p', { className: 'summary', textContent: summary })]));
  }
  if (result.status !== 0) {
    card.classList.add('failed');
    showFailure(card, result.err.trim());
    if (result.sentence) card.append(element('p', { className: 'why', textContent: result.sentence }));
    if (result.rescue) card.append(rescueButton(picture, switches));
    return;
  }
  card.append(element('p', { className: 'sizes', textContent: `${picture.shownName} ${sizeText(picture.source.size)} → ${result.outputName} ${sizeText(result.output.size)}` }));
  // Saved under the name its zip entry has, one any system can write.
  const saved = safeFileName(result.outputName);
  card.append(fileLink(card, result.output, saved, { className: 'download', textContent: 'Download ' + picture.shownFolder + saved }));
}

// "Save the 62 rows that are there", for a picture cut short.
function rescueButton(picture, switches) {
  const { rows } = picture.result.rescue;
  const button = element('button', { type: 'button', className: 'rescue', textContent: `Save the ${rows} ${rows === 1 ? 'row' : 'rows'} that are there` });
  button.addEventListener('click', async () => {
    button.disabled = true;
    const saved = await pictureJob('rescue', { source: picture.source, name: picture.name, switches }, 2 * picture.source.size);
    if (saved.status !== 0) {
      showFailure(picture.card, saved.err.trim());
      return;
    }
    const name = safeFileName(saved.outputName);
    const link = fileLink(picture.card, saved.output, name, { className: 'rescued', textContent: 'Download ' + picture.shownFolder + name });
    button.replaceWith(link);
    link.click();
  });
  return button;
}

function showProgress() {
  const done = pictures.filter((p) => p.result && p.result.status === 0).length;
  const failed = pictures.filter((p) => p.result && p.result.status !== 0).length;
  // Links to the failed pictures (the first ten by name).
  const failedOnes = pictures.filter((p) => p.result && p.result.status !== 0);
  for (const picture of failedOnes) picture.card.id ||= 'card-' + (++cardIds);
  ui.firstFailed.hidden = failedOnes.length === 0;
  if (failedOnes.length) ui.firstFailed.href = '#' + failedOnes[0].card.id;
  const shown = failedOnes.slice(0, 10);
  if (ui.failedLinks.dataset.shown !== shown.map((p) => p.card.id).join(' ')) {
    ui.failedLinks.dataset.shown = shown.map((p) => p.card.id).join(' ');
    ui.failedLinks.replaceChildren(...shown.map((p) => element('a', { href: '#' + p.card.id, textContent: p.shownFolder + p.shownName })));
    if (failedOnes.length > shown.length) ui.failedLinks.append(`and ${failedOnes.length - shown.length} more`);
  }
  ui.progress.max = Math.max(pictures.length, 1);
  ui.progress.value = done + failed;
  ui.failedBar.style.width = pictures.length ? `${(100 * failed) / pictures.length}%` : '0';
  const waiting = pictures.length - done - failed;
  const held = chosenSwitches() === null;
  ui.progressText.textContent = pictures.length === 0 ? '' :
    `${done} converted, ${failed} failed` + (waiting ? `, ${waiting} waiting` : '') + (held ? `: ${HELD}` : '');
  speakProgress(done + failed, pictures.length);
  // "Download all" only once the batch is done; what is done so far is a choice of its own.
  ui.downloadAll.disabled = held || waiting > 0 || done === 0;
  ui.downloadAll.textContent = waiting > 0 && done > 0 ? 'Download all (zip) when done' : 'Download all (zip)';
  ui.downloadDone.hidden = held || waiting === 0 || done === 0;
  ui.downloadDone.textContent = `Download the ${done} done so far`;
  showClearable();
  document.body.dataset.converting = running > 0 || (waiting > 0 && !held) ? 'yes' : 'no';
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
// many at once as the pool has workers, in list order; a result that comes
// back after the choices changed is dropped, and its picture converted
// again. A job that fails (its worker died or ran past its time) fails
// its card, with the reason.
function convertWaiting() {
  const switches = chosenSwitches();
  if (!switches) showHeld();
  for (const picture of pictures) {
    if (!switches || running >= POOL_SIZE) break;
    if (picture.result === null && !picture.converting) convertOne(picture, switches);
  }
  if (cardsDone.length === 0) showProgress();  // else the next frame shows it
}

async function convertOne(picture, switches) {
  const round = conversionRound;
  picture.converting = true;
  ++running;
  let result;
  try {
    const data = { source: picture.source, name: picture.name, switches };
    result = await pictureJob('convert', data, 2 * picture.source.size);
  } catch (failure) {
    result = { status: -1, out: '', err: 'pubcvt could not convert it: ' + failure.message, extension: null };
    // The browser's own bound on the files a page holds (a private
    // window's, in memory) stops it giving the page's file back to read.
    if (/FileReaderSync|NotReadable|could not be read/i.test(failure.message)) {
      result.sentence = `the browser would not give ${picture.shownName} back to the page to read (it holds too many files for this window): ` +
        'remove some pictures, or open fewer at once, and try again';
    }
  }
  --running;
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
let dropsTaken = Promise.resolve();

function addPictures(files) {
  if (files.length === 0) return;
  // The names as the programs show them, asked once for the whole drop.
  const named = pictureJob('names', { names: files.flatMap(({ name, folder }) => [folder, name]) }, 0);
  dropsTaken = dropsTaken.then(() => named).then(({ shown }) => addNamedPictures(files, shown), () => addNamedPictures(files, null));
}

// Without the names (their job failed), what a name's characters are is
// shown, not what they do.
const plainName = (text) => Array.from(text, (c) => (/[\p{Cc}\p{Cf}]/u.test(c) ? `<U+${c.codePointAt(0).toString(16).toUpperCase()}>` : c)).join('');

function addNamedPictures(files, shown) {
  files.forEach(({ name, folder, source, held = 0, drop = null }, i) => {
    const picture = { name, folder, source, held, drop, shownFolder: shown ? shown[2 * i] : plainName(folder), shownName: shown ? shown[2 * i + 1] : plainName(name),
      card: element('li', { className: 'card' }), result: null, converting: false };
    showWaiting(picture);
    ui.cards.append(picture.card);
    pictures.push(picture);
  });
  convertWaiting();
}

// Every picture again with the new choices.
// While a field is bad nothing is converted, and every card says so: a
// waiting card what it waits for, a done one that it is out of date.
const HELD = 'waiting for a valid resolution';

function showHeld() {
  for (const picture of pictures) {
    const { card } = picture;
    if (card.querySelector('.held')) continue;
    if (picture.result === null) card.querySelector('.state').textContent = HELD;
    else card.insertBefore(element('p', { className: 'held', textContent: 'Out of date: ' + HELD }), card.children[1] || null);
    card.classList.add('stale');
  }
}

function choicesChanged() {
  if (chosenSwitches() === null) {
    ++conversionRound;  // what comes back now is of the old choices
    showHeld();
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
function showOnlyFailed() {
  document.body.classList.toggle('only-failed', ui.onlyFailed.checked);
}

function clearAll() {
  for (const picture of [...pictures]) removePicture(picture);
  picturesLeftOut.length = 0;
  revokeUrls(ui.zipLink);
}

// One zip, each file under its picture's folder; names that would meet
// get " (2)", " (3)" before their extension.
// The zip is named after what was dropped ("DISK1 (PNG).zip"), or
// "pictures (PNG).zip" for several drops, and holds NOT CONVERTED.txt,
// a line for every picture left out and why, whenever one was.
async function downloadAll() {
  const taken = new Set();
  const done = pictures.filter((picture) => picture.result && picture.result.status === 0);
  const entries = done.map((picture) => ({ path: uniquePath(safeZipPath(picture.shownFolder + picture.result.outputName), taken), file: picture.result.output }));
  const left = pictures.filter((picture) => !done.includes(picture)).map((picture) => `${picture.shownFolder}${picture.shownName}: ` +
    (picture.result ? [picture.result.err.trim(), picture.result.sentence].filter(Boolean).join('; ') : 'not converted yet'))
    .concat(picturesLeftOut.map(({ path, reason }) => `${path}: ${reason} (left in its archive)`));
  if (left.length) entries.push({ path: uniquePath('NOT CONVERTED.txt', taken), file: new Blob([left.join('\r\n') + '\r\n'], { type: 'text/plain' }) });
  const drops = new Set(pictures.map((picture) => picture.drop || null));
  const base = drops.size === 1 && !drops.has(null) ? [...drops][0] : 'pictures';
  const zip = await zipOf(entries);
  revokeUrls(ui.zipLink);  // the last zip's address
  ui.zipLink.href = blobUrl(ui.zipLink, zip);
  ui.zipLink.download = `${base} (${ui.format.selectedOptions[0].textContent.split(' ')[0]}).zip`;
  ui.zipLink.click();
}
