// The batch of ART pictures: a card for each, converted by pubcvt in the
// workers with the choices of the moment, in the order they came, and
// every picture in one zip at the end.
'use strict';
/* global ui, element, showFailure, sizeText, fileLink, blobUrl, revokeUrls, pictureJob, zipOf, POOL_SIZE, safeZipPath,
   uniquePath, releaseHeld, previewButton */

const pictures = [];  // { name, folder, source (a Blob), held, card, result, converting }
let conversionRound = 0;
let running = 0;

const PREVIEW_BOX = 240;  // CSS pixels, both ways: the workers' thumbnails fit it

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
  if (picture.result && picture.result.thumbnail) picture.result.thumbnail.bitmap.close();
  const next = picture.card.nextElementSibling || picture.card.previousElementSibling;
  picture.card.remove();
  pictures.splice(pictures.indexOf(picture), 1);
  releaseHeld(picture.held);
  picture.held = 0;
  // The focus goes to the next card's Remove, not to the page.
  const focus = next && next.querySelector('.remove');
  if (focus && document.activeElement === document.body) focus.focus();
  showProgress();
}

function cardHead(picture) {
  picture.card.dataset.name = picture.name;
  const remove = element('button', { type: 'button', className: 'remove', textContent: 'Remove' });
  remove.setAttribute('aria-label', 'Remove ' + picture.folder + picture.name);
  remove.addEventListener('click', () => removePicture(picture));
  return [element('div', { className: 'name', textContent: picture.folder + picture.name }), remove];
}

function showWaiting(picture) {
  revokeUrls(picture.card);
  picture.card.className = 'card waiting';
  picture.card.replaceChildren(...cardHead(picture), element('p', { className: 'state', textContent: 'waiting' }));
}

function showCard(picture) {
  const { card, result } = picture;
  revokeUrls(card);
  card.replaceChildren(...cardHead(picture));
  card.className = 'card';
  if (result.thumbnail) card.prepend(previewButton(card, picture.name, result.preview, result.thumbnail));
  // The summary lines, below the banner and its blank line.
  const summary = result.out.split('\n').slice(2).join('\n').trim();
  if (summary) card.append(element('p', { className: 'summary', textContent: summary }));
  if (result.status !== 0) {
    card.classList.add('failed');
    showFailure(card, result.err.trim());
    if (result.sentence) card.append(element('p', { className: 'why', textContent: result.sentence }));
    return;
  }
  card.append(element('p', { className: 'sizes', textContent: `${picture.name} ${sizeText(picture.source.size)} → ${result.outputName} ${sizeText(result.output.size)}` }));
  card.append(fileLink(card, result.output, result.outputName, { className: 'download', textContent: 'Download ' + result.outputName }));
}

function showProgress() {
  const done = pictures.filter((p) => p.result && p.result.status === 0).length;
  const failed = pictures.filter((p) => p.result && p.result.status !== 0).length;
  ui.progress.max = Math.max(pictures.length, 1);
  ui.progress.value = done + failed;
  ui.failedBar.style.width = pictures.length ? `${(100 * failed) / pictures.length}%` : '0';
  const waiting = pictures.length - done - failed;
  ui.progressText.textContent = pictures.length === 0 ? '' :
    `${done} converted, ${failed} failed` + (waiting ? `, ${waiting} waiting` : '');
  ui.downloadAll.disabled = done === 0;
  ui.clearAll.disabled = pictures.length === 0;
  document.body.dataset.converting = running > 0 || waiting > 0 ? 'yes' : 'no';
}

// Converts every picture still waiting with the choices of the moment, as
// many at once as the pool has workers, in list order; a result that comes
// back after the choices changed is dropped, and its picture converted
// again. A job that fails (its worker died or ran past its time) fails
// its card, with the reason.
function convertWaiting() {
  const switches = chosenSwitches();
  for (const picture of pictures) {
    if (!switches || running >= POOL_SIZE) break;
    if (picture.result === null && !picture.converting) convertOne(picture, switches);
  }
  showProgress();
}

async function convertOne(picture, switches) {
  const round = conversionRound;
  picture.converting = true;
  ++running;
  let result;
  try {
    const data = { source: picture.source, name: picture.name, switches, previewBox: PREVIEW_BOX };
    result = await pictureJob('convert', data, 2 * picture.source.size);
  } catch (failure) {
    result = { status: -1, out: '', err: 'pubcvt could not convert it: ' + failure.message, extension: null };
  }
  --running;
  picture.converting = false;
  if (round === conversionRound && pictures.includes(picture)) {
    picture.result = result;
    showCard(picture);
  } else if (result.thumbnail) {
    result.thumbnail.bitmap.close();
  }
  convertWaiting();
}

// Takes [{ name, folder, source, held }] as new cards, at the end of the list.
function addPictures(files) {
  for (const { name, folder, source, held = 0 } of files) {
    const picture = { name, folder, source, held, card: element('li', { className: 'card' }), result: null, converting: false };
    showWaiting(picture);
    ui.cards.append(picture.card);
    pictures.push(picture);
  }
  if (files.length > 0) convertWaiting();
}

// Every picture again with the new choices.
function choicesChanged() {
  if (chosenSwitches() === null) return;
  ++conversionRound;
  for (const picture of pictures) {
    picture.result = null;
    showWaiting(picture);
  }
  convertWaiting();
}

function clearAll() {
  for (const picture of [...pictures]) removePicture(picture);
  revokeUrls(ui.zipLink);
}

// One zip, each file under its picture's folder; names that would meet
// get " (2)", " (3)" before their extension.
async function downloadAll() {
  const taken = new Set();
  const done = pictures.filter((picture) => picture.result && picture.result.status === 0);
  const entries = done.map((picture) => ({ path: uniquePath(safeZipPath(picture.folder + picture.result.outputName), taken), file: picture.result.output }));
  const zip = await zipOf(entries);
  revokeUrls(ui.zipLink);  // the last zip's address
  ui.zipLink.href = blobUrl(ui.zipLink, zip);
  ui.zipLink.download = 'pictures.zip';
  ui.zipLink.click();
}
