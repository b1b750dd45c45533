// The page: files in, the programs run in workers, cards and icons out.
// Nothing here converts a picture or copies an icon: pubcvt and icopik do.
'use strict';

// --- the page's elements, found once ---------------------------------------------

const ui = {};
const ELEMENT_IDS = ['archive-notes', 'cards', 'clear-all', 'download-all', 'failed-bar', 'format', 'library-files',
  'library-list', 'picture-files', 'progress', 'progress-text', 'reverse', 'x-density', 'x-density-problem', 'y-density',
  'y-density-problem', 'zip-link', 'sample', 'viewer', 'viewer-title', 'viewer-image', 'viewer-zoom', 'viewer-close'];
for (const id of ELEMENT_IDS) {
  ui[id.replace(/-([a-z])/g, (match, letter) => letter.toUpperCase())] = document.getElementById(id);
}

// --- the workers and their jobs -----------------------------------------------

// A pool of workers, each with program instances of its own: as many as
// the machine has cores, 8 at most (?workers=N in the address sets it, for
// the benchmark). A job goes to the first idle worker; a worker that dies
// fails the job it had, and a new one takes its place.
const WORKER_URL = URL.createObjectURL(new Blob([self.WORKER_SOURCE], { type: 'text/javascript' }));
const requestedWorkers = Number(new URLSearchParams(location.search).get('workers'));
const POOL_SIZE = requestedWorkers >= 1 ? Math.min(requestedWorkers, 8) : Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 8));
const queue = [];  // jobs not yet given to a worker: { message, transfer, resolve, reject }
const pool = [];   // { worker, current }
let nextJob = 1;

function startWorker(slot) {
  slot.worker = new Worker(WORKER_URL);
  slot.current = null;
  slot.worker.onmessage = ({ data }) => {
    const done = slot.current;
    slot.current = null;
    if (data.failure !== undefined) done.reject(new Error(data.failure));
    else done.resolve(data.result);
    dispatch();
  };
  slot.worker.onerror = (event) => {
    event.preventDefault();
    const lost = slot.current;
    slot.worker.terminate();
    startWorker(slot);
    if (lost) lost.reject(new Error('the worker running it stopped (' + (event.message || 'no reason given') + ')'));
    dispatch();
  };
}

function dispatch() {
  for (const slot of pool) {
    if (slot.current || queue.length === 0) continue;
    slot.current = queue.shift();
    slot.worker.postMessage(slot.current.message, slot.current.transfer);
  }
}

for (let i = 0; i < POOL_SIZE; ++i) {
  const slot = {};
  startWorker(slot);
  pool.push(slot);
}

// Runs one job on the pool; resolves to what the program gave back.
function job(kind, data, transfer = []) {
  return new Promise((resolve, reject) => {
    queue.push({ message: { id: nextJob++, kind, ...data }, transfer, resolve, reject });
    dispatch();
  });
}

function blobUrl(bytes, type = 'application/octet-stream') {
  return URL.createObjectURL(new Blob([bytes], { type }));
}

function element(tag, properties = {}, children = []) {
  const node = Object.assign(document.createElement(tag), properties);
  for (const child of children) node.append(child);
  return node;
}

// --- files dropped or chosen -------------------------------------------------

// Every file of a drop, folders walked through.
async function droppedFiles(dataTransfer) {
  const entries = [...dataTransfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
  if (entries.length === 0) return [...dataTransfer.files];
  const files = [];
  async function walk(entry) {
    if (entry.isFile) {
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      file.relativePath = entry.fullPath.replace(/^\//, '');
      files.push(file);
    } else if (entry.isDirectory) {
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (batch.length === 0) break;
        for (const child of batch) await walk(child);
      }
    }
  }
  for (const entry of entries) await walk(entry);
  return files;
}

const isLibraryFile = (file) => /\.(sdr|shp)$/i.test(file.name);

// Each file with the folder it came in ("disk1/"), or none.
function withFolder(file) {
  const path = file.relativePath || file.webkitRelativePath || '';
  const cut = path.lastIndexOf('/');
  return { file, folder: cut > 0 ? path.slice(0, cut + 1) : '' };
}

const isZipFile = (file) => /\.zip$/i.test(file.name);

async function takeFiles(files) {
  const list = [...files];
  addPictures(list.filter((file) => !isLibraryFile(file) && !isZipFile(file)).map(withFolder));
  addLibraries(list.filter(isLibraryFile).map((file) => ({ name: file.name, folder: withFolder(file).folder, file })));
  for (const zip of list.filter(isZipFile)) await takeArchive(zip);
}

// A zip archive's members, taken as if its folders were dropped: ART
// pictures and SDR/SHP pairs, each keeping its path in the archive; the
// rest counted, and what the zip-bomb bounds refuse named.
async function takeArchive(zip) {
  const note = element('p', { className: 'archive', role: 'status', textContent: `${zip.name}: opening` });
  ui.archiveNotes.append(note);
  let opened;
  try {
    opened = await job('unzip', { bytes: new Uint8Array(await zip.arrayBuffer()) });
  } catch (failure) {
    note.remove();
    showFailure(ui.archiveNotes, `${zip.name} could not be opened as a zip archive: ${failure.message}`);
    return;
  }
  const pictureMembers = [];
  const libraryMembers = [];
  let others = 0;
  for (const { path, bytes } of opened.members) {
    const cut = path.lastIndexOf('/');
    const member = { name: path.slice(cut + 1), folder: path.slice(0, cut + 1), bytes };
    if (/\.art$/i.test(member.name)) pictureMembers.push({ file: { name: member.name }, folder: member.folder, bytes });
    else if (/\.(sdr|shp)$/i.test(member.name)) libraryMembers.push(member);
    else others += 1;
  }
  const parts = [`${pictureMembers.length} ART pictures`, `${libraryMembers.length} library files`, `${others} not an ART picture`];
  note.textContent = `${zip.name}: ${parts.join(', ')}`;
  for (const { path, reason } of opened.refused) {
    note.append(element('span', { className: 'refused', textContent: `; ${path} ${reason}: left out` }));
  }
  addPictures(pictureMembers);
  addLibraries(libraryMembers);
}

// The one way the page shows a failure: a line of its own in `container`,
// read out at once.
function showFailure(container, text) {
  const line = element('p', { className: 'error', textContent: text, role: 'alert' });
  container.append(line);
  return line;
}

// Files dropped anywhere on the window are taken, pictures and libraries
// alike; each file input takes what it is given.
function takeDrops() {
  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  window.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) document.body.classList.remove('dropping');
  });
  window.addEventListener('drop', async (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    takeFiles(await droppedFiles(event.dataTransfer));
  });
  for (const input of [ui.pictureFiles, ui.libraryFiles]) {
    input.addEventListener('change', () => {
      takeFiles(input.files);
      input.value = '';
    });
  }
}

// The sample picture and library built into the page, taken as if dropped.
function base64Bytes(text) {
  return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}

function trySample() {
  addPictures([{ file: { name: 'sample.art' }, folder: '', bytes: base64Bytes(self.SAMPLE.art) }]);
  addLibraries([
    { name: 'SAMPLE.SDR', folder: '', bytes: base64Bytes(self.SAMPLE.sdr) },
    { name: 'SAMPLE.SHP', folder: '', bytes: base64Bytes(self.SAMPLE.shp) },
  ]);
}

// --- names, sizes and what a file is --------------------------------------------

// The extension pubcvt sees in a name: up to three characters after the
// last "." that follows every ":", "\\" and "/".
function nameExtension(name) {
  for (let i = name.length; i > 0; --i) {
    const c = name[i - 1];
    if (c === ':' || c === '\\' || c === '/') return '';
    if (c === '.') return name.slice(i, i + 3);
  }
  return '';
}

// The name with its extension replaced, as pubcvt forms its output's name.
function putExtension(name, extension) {
  let keep = name.length;
  for (let i = name.length; i > 0; --i) {
    const c = name[i - 1];
    if (c === '\\' || c === '/') break;
    if (c === '.') {
      keep = i - 1;
      break;
    }
  }
  return name.slice(0, keep) + '.' + extension;
}

function sizeText(bytes) {
  if (bytes < 1000) return `${bytes} bytes`;
  if (bytes < 1000000) return `${(bytes / 1000).toFixed(1)} kB`;
  return `${(bytes / 1000000).toFixed(1)} MB`;
}

// What a file that is no ART picture is instead, by its first bytes.
const KINDS = [
  [[0x89, 0x50, 0x4e, 0x47], 'a PNG picture'],
  [[0x47, 0x49, 0x46, 0x38], 'a GIF picture'],
  [[0xff, 0xd8, 0xff], 'a JPEG picture'],
  [[0x42, 0x4d], 'a BMP picture'],
  [[0x49, 0x49, 0x2a, 0x00], 'a TIFF picture'],
  [[0x4d, 0x4d, 0x00, 0x2a], 'a TIFF picture'],
  [[0x50, 0x4b, 0x03, 0x04], 'a ZIP archive'],
  [[0x25, 0x50, 0x44, 0x46], 'a PDF document'],
];

function fileKind(bytes) {
  for (const [magic, kind] of KINDS) {
    if (magic.every((b, i) => bytes[i] === b)) return kind;
  }
  const text = bytes.subarray(0, 512).every((b) => b === 9 || b === 10 || b === 13 || (b >= 32 && b < 127));
  return text ? 'a text file' : null;
}

// A plain sentence beside the program's error line, from the file's facts.
function plainSentence(name, bytes) {
  if (bytes.length === 0) return `${name} is empty (0 bytes)`;
  const kind = bytes.length < 8 || bytes[0] !== 0 || bytes[1] !== 0 ? fileKind(bytes) : null;
  if (kind) return `${name} is ${kind}, not a First Publisher ART picture`;
  if (bytes.length < 8) return `${name} is shorter than an ART picture's 8-byte header (${bytes.length} bytes)`;
  if (bytes[0] !== 0 || bytes[1] !== 0) return `${name} does not start as a First Publisher ART picture does`;
  const width = bytes[2] | (bytes[3] << 8);
  const height = bytes[6] | (bytes[7] << 8);
  if (width === 0) return 'the header says the picture is 0 pixels wide';
  if (height === 0) return 'the header says the picture is 0 rows tall';
  const stride = ((width + 7) >> 3) + (((width + 7) >> 3) & 1);
  const rows = Math.floor((bytes.length - 8) / stride);
  if (rows < height) return `the file ends inside the picture: ${rows} of its ${height} rows are there`;
  return null;
}

// --- ART pictures --------------------------------------------------------------

const pictures = [];  // { name, folder, bytes, card, result, urls }
let conversionRound = 0;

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

function revoke(picture) {
  for (const url of picture.urls) URL.revokeObjectURL(url);
  picture.urls = [];
}

function pictureUrl(picture, bytes, type) {
  const url = blobUrl(bytes, type);
  picture.urls.push(url);
  return url;
}

function removePicture(picture) {
  revoke(picture);
  picture.card.remove();
  pictures.splice(pictures.indexOf(picture), 1);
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
  revoke(picture);
  picture.card.className = 'card waiting';
  picture.card.replaceChildren(...cardHead(picture), element('p', { className: 'state', textContent: 'waiting' }));
}

// What the program said, with the page's own names put back as the user's.
function inUserNames(text, picture, outputName) {
  const shownInput = nameExtension(picture.name) ? picture.name : picture.name + '.art';
  return text.split('IN.art').join(shownInput).split('OUT.' + (picture.result.extension || '')).join(outputName);
}

function showCard(picture) {
  const { card, result } = picture;
  revoke(picture);
  card.replaceChildren(...cardHead(picture));
  card.className = 'card';
  const outputName = result.extension ? putExtension(picture.name, result.extension) : '';
  if (result.preview) card.prepend(previewButton(picture, result.preview, result.thumbnail));
  // The summary lines, below the banner and its blank line.
  const summary = inUserNames(result.out, picture, outputName).split('\n').slice(2).join('\n').trim();
  if (summary) card.append(element('p', { className: 'summary', textContent: summary }));
  if (result.status !== 0) {
    card.classList.add('failed');
    showFailure(card, inUserNames(result.err, picture, outputName).trim());
    const sentence = plainSentence(picture.name, picture.bytes);
    if (sentence) card.append(element('p', { className: 'why', textContent: sentence }));
    return;
  }
  picture.outputName = outputName;
  card.append(element('p', { className: 'sizes', textContent: `${picture.name} ${sizeText(picture.bytes.length)} → ${outputName} ${sizeText(result.output.length)}` }));
  const link = element('a', { href: pictureUrl(picture, result.output), download: outputName, textContent: 'Download ' + outputName });
  link.className = 'download';
  card.append(link);
}

// --- previews ------------------------------------------------------------------

const PREVIEW_BOX = 240;  // CSS pixels, both ways: the worker's thumbnails fit it

// The worker's thumbnail of the program's GIF preview (see thumbnail in
// worker.js): enlarged here by its whole factor, pixels kept square.
function drawPreview(canvas, thumbnail) {
  const { image, factor, shrunk } = thumbnail;
  Object.assign(canvas, { width: image.width, height: image.height });
  canvas.getContext('2d').putImageData(image, 0, 0);
  if (!shrunk) canvas.style.width = image.width * factor + 'px';
  canvas.classList.add(shrunk ? 'shrunk' : 'enlarged');
}

// The preview in a frame, as a button that opens the picture at full size.
function previewButton(picture, gif, thumbnail) {
  const canvas = element('canvas', { className: 'preview' });
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'Preview of ' + picture.name);
  drawPreview(canvas, thumbnail);
  const button = element('button', { type: 'button', className: 'preview-button' }, [canvas]);
  button.setAttribute('aria-label', 'Open ' + picture.name + ' at full size');
  const url = pictureUrl(picture, gif, 'image/gif');
  button.addEventListener('click', () => openViewer(url, picture.name));
  return button;
}

// The full-size view: 1:1 in a scrollable frame, with zoom steps.
const ZOOMS = [['1x', 1], ['2x', 2], ['4x', 4], ['fit', 0]];

function setZoom(zoom) {
  const image = ui.viewerImage;
  if (zoom === 0) {
    image.style.width = '';
    image.classList.add('fit');
  } else {
    image.classList.remove('fit');
    image.style.width = image.naturalWidth * zoom + 'px';
  }
  document.querySelectorAll('.zoom').forEach((button) => button.setAttribute('aria-pressed', String(Number(button.dataset.zoom) === zoom)));
}

function showViewerControls() {
  const bar = ui.viewerZoom;
  for (const [label, zoom] of ZOOMS) {
    const button = element('button', { type: 'button', className: 'zoom', textContent: label });
    button.dataset.zoom = String(zoom);
    button.addEventListener('click', () => setZoom(zoom));
    bar.append(button);
  }
  ui.viewerClose.addEventListener('click', () => ui.viewer.close());
}

function openViewer(url, name) {
  ui.viewerImage.onload = () => setZoom(1);
  ui.viewerImage.src = url;
  ui.viewerImage.alt = name + ' at full size';
  ui.viewerTitle.textContent = name;
  ui.viewer.showModal();
}

function showProgress() {
  const done = pictures.filter((p) => p.result && p.result.status === 0).length;
  const failed = pictures.filter((p) => p.result && p.result.status !== 0).length;
  const progress = ui.progress;
  progress.max = Math.max(pictures.length, 1);
  progress.value = done + failed;
  const failedBar = ui.failedBar;
  failedBar.style.width = pictures.length ? `${(100 * failed) / pictures.length}%` : '0';
  const waiting = pictures.length - done - failed;
  ui.progressText.textContent = pictures.length === 0 ? '' :
    `${done} converted, ${failed} failed` + (waiting ? `, ${waiting} waiting` : '');
  ui.downloadAll.disabled = done === 0;
  ui.clearAll.disabled = pictures.length === 0;
}

// Converts every picture still waiting with the choices of the moment, as
// many at once as the pool has workers, taken in the order they came; a
// result that comes back after the choices changed is dropped, and its
// picture converted again. Cards and the zip keep the order of the list.
let running = 0;

function convertWaiting() {
  const switches = chosenSwitches();
  while (switches && running < POOL_SIZE) {
    const picture = pictures.find((p) => p.result === null && p.bytes !== null && !p.converting);
    if (!picture) break;
    convertOne(picture, switches);
  }
  document.body.dataset.converting = running > 0 ? 'yes' : 'no';
  showProgress();
}

async function convertOne(picture, switches) {
  const round = conversionRound;
  picture.converting = true;
  ++running;
  let result;
  try {
    result = await job('convert', { bytes: picture.bytes, switches, previewBox: PREVIEW_BOX });
  } catch (failure) {  // the program itself failed to run: say so on its card, go on with the others
    result = { status: -1, out: '', err: 'pubcvt could not run: ' + failure.message, extension: null, preview: null };
  }
  --running;
  picture.converting = false;
  if (round === conversionRound && pictures.includes(picture)) {
    picture.result = result;
    showCard(picture);
  }
  convertWaiting();
}

async function addPictures(files) {
  const added = files.map(({ file, folder, bytes = null }) => {
    const picture = { name: file.name, folder, bytes: null, card: element('li', { className: 'card' }), result: null, urls: [], converting: false };
    showWaiting(picture);
    ui.cards.append(picture.card);
    pictures.push(picture);
    return { picture, file, bytes };
  });
  showProgress();
  for (const { picture, file, bytes } of added) picture.bytes = bytes || new Uint8Array(await file.arrayBuffer());
  if (added.length > 0) convertWaiting();
}

// Every picture again with the new choices.
function choicesChanged() {
  if (chosenSwitches() === null) return;
  ++conversionRound;
  for (const picture of pictures) {
    picture.result = null;
    showWaiting(picture);
  }
  showProgress();
  if (pictures.length > 0) convertWaiting();
}

function clearAll() {
  for (const picture of [...pictures]) removePicture(picture);
}

// One zip, each file under its picture's folder; names that would meet
// get " (2)", " (3)" before their extension.
function downloadAll() {
  const entries = {};
  const taken = new Set();
  for (const picture of pictures) {
    if (!picture.result || picture.result.status !== 0) continue;
    const path = safeZipPath(picture.folder + picture.outputName);
    let unique = path;
    for (let n = 2; taken.has(unique.toLowerCase()); ++n) unique = putExtension(path, picture.result.extension).replace(/(\.[^.]*)$/, ` (${n})$1`);
    taken.add(unique.toLowerCase());
    entries[unique] = picture.result.output;
  }
  const zip = fflate.zipSync(entries, { level: 0 });
  const link = ui.zipLink;
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = blobUrl(zip, 'application/zip');
  link.download = 'pictures.zip';
  link.click();
}

// A zip entry's name that no unpacker takes out of its folder: no "..", no
// leading "/" or "\\", no drive letter.
function safeZipPath(path) {
  return path.replace(/\\/g, '/').split('/').filter((part) => part && part !== '.' && part !== '..')
    .map((part) => Array.from(part.replace(/^[A-Za-z]:/, ''), (c) => (c < ' ' ? '_' : c)).join('')).filter(Boolean).join('/');
}

// --- PrintMaster libraries -----------------------------------------------------

const SHAPE_ROW_BYTES = 11;
const SHAPE_ROWS = 52;
const SHAPE_PIXELS = 88;
const PIXEL_WIDTH = 2;   // PrintMaster shows each pixel 2 wide and 3 tall
const PIXEL_HEIGHT = 3;

// icopik's listing as it printed it: the number field, a blank and the 16
// bytes of each name as code page 437 glyphs, four entries to a line.
function parseListing(out) {
  const start = out.indexOf('\n') + 1;
  const end = out.indexOf('WHICH ICON NUMBER? ');
  const glyphs = Array.from(out.slice(start, end < 0 ? out.length : end));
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

// Draws one shape record: 52 rows of 11 bytes after a 4-byte head, the most
// significant bit leftmost, a 1 black. Null when its head is not 0B 34 58.
function drawShape(shp, number) {
  const record = shp.subarray((number - 1) * 577, number * 577);
  if (record.length < 577 || record[0] !== 0x0b || record[1] !== 0x34 || record[2] !== 0x58) return null;
  const canvas = element('canvas', { width: SHAPE_PIXELS * PIXEL_WIDTH, height: SHAPE_ROWS * PIXEL_HEIGHT });
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#000';
  for (let y = 0; y < SHAPE_ROWS; ++y) {
    for (let x = 0; x < SHAPE_PIXELS; ++x) {
      const byte = record[4 + y * SHAPE_ROW_BYTES + (x >> 3)];
      if ((byte >> (7 - (x & 7))) & 1) context.fillRect(x * PIXEL_WIDTH, y * PIXEL_HEIGHT, PIXEL_WIDTH, PIXEL_HEIGHT);
    }
  }
  return canvas;
}

const FORMAT_NAMES = { '/fw': 'WPG', '/ft': 'TIFF', '/fb': 'BIT', '/fr': 'RLE', '/fi': 'IMG', '/fg': 'GIF', '/fp': 'PCX', '/fn': 'PNG' };

// LIBRARY-N-NAME, with what a file name cannot hold replaced by "_".
function iconFileBase(library, icon) {
  return `${library.base}-${icon.number}-${icon.name.trim()}`.replace(/[^A-Za-z0-9._-]/g, '_');
}

// The icon's drawing as an ART picture, for pubcvt to write in any format:
// each of the 88x52 shape pixels 2 wide and 3 tall (176x156, rows of 22
// bytes, even already), 0 stored for black as ART stores it.
function iconArt(shp, number) {
  const record = shp.subarray((number - 1) * 577, number * 577);
  const width = SHAPE_PIXELS * PIXEL_WIDTH;
  const height = SHAPE_ROWS * PIXEL_HEIGHT;
  const rowBytes = width / 8;
  const art = new Uint8Array(8 + rowBytes * height).fill(0xff);
  art.set([0, 0, width & 255, width >> 8, 0, 0, height & 255, height >> 8]);
  for (let y = 0; y < height; ++y) {
    const shapeRow = 4 + Math.floor(y / PIXEL_HEIGHT) * SHAPE_ROW_BYTES;
    for (let x = 0; x < width; ++x) {
      const shapeX = Math.floor(x / PIXEL_WIDTH);
      if ((record[shapeRow + (shapeX >> 3)] >> (7 - (shapeX & 7))) & 1) art[8 + y * rowBytes + (x >> 3)] &= ~(0x80 >> (x & 7));
    }
  }
  return art;
}

// pubcvt's file of one icon's drawing in the chosen format, or its error.
async function iconPicture(library, icon) {
  const switches = chosenSwitches() || [ui.format.value];
  const result = await job('convert', { bytes: iconArt(library.shp, icon.number), switches });
  if (result.status !== 0) return { error: result.err.trim() };
  return { name: iconFileBase(library, icon) + '.' + result.extension, bytes: result.output };
}

function showIconError(item, text) {
  item.querySelectorAll('.error').forEach((node) => node.remove());
  showFailure(item, text);
}

async function saveIcon(library, icon, item) {
  const picture = await iconPicture(library, icon);
  item.querySelectorAll('a.saved, .error').forEach((node) => {
    if (node.href) URL.revokeObjectURL(node.href);
    node.remove();
  });
  if (picture.error) {
    showIconError(item, picture.error);
    return;
  }
  const link = element('a', { href: blobUrl(picture.bytes), download: picture.name, textContent: picture.name, className: 'saved' });
  item.append(link);
  link.click();
}

// icopik's own icopik.SDR and icopik.SHP, in one zip named after the icon.
async function extractIcon(library, icon, item) {
  const run = await job('icopik', { sdr: library.sdr, shp: library.shp, answer: String(icon.number) });
  item.querySelectorAll('a.extracted, .error').forEach((node) => {
    if (node.href) URL.revokeObjectURL(node.href);
    node.remove();
  });
  if (run.status !== 0) {
    showIconError(item, run.out.trim().split('\n').pop());
    return;
  }
  const name = iconFileBase(library, icon) + '.zip';
  const zip = fflate.zipSync({ 'icopik.SDR': run.files['icopik.SDR'], 'icopik.SHP': run.files['icopik.SHP'] }, { level: 0 });
  const link = element('a', { href: blobUrl(zip, 'application/zip'), download: name, textContent: name, className: 'extracted' });
  item.append(link);
  link.click();
}

// Every drawn icon of the library in the chosen format, in one zip.
async function saveAllIcons(library, icons, note) {
  const entries = {};
  const left = [];
  for (const icon of icons) {
    if (!icon.drawn) {
      left.push(`${icon.number} ${icon.name.trim()}`);
      continue;
    }
    const picture = await iconPicture(library, icon);
    if (picture.error) left.push(`${icon.number} ${icon.name.trim()}`);
    else entries[picture.name] = picture.bytes;
  }
  const count = Object.keys(entries).length;
  note.textContent = `${count} ${count === 1 ? 'icon' : 'icons'} saved` + (left.length ? `; left out, no drawing: ${left.join(', ')}` : '');
  const zip = fflate.zipSync(entries, { level: 0 });
  const link = element('a', { href: blobUrl(zip, 'application/zip'), download: library.base + '-icons.zip', className: 'all-saved', hidden: true });
  note.after(link);
  link.click();
}

const librariesShown = new Set();

async function showLibrary(library) {
  const key = ((library.folder || '') + library.base).toUpperCase();
  if (librariesShown.has(key)) return;  // the same library added again
  librariesShown.add(key);
  // Judged by icopik itself: it lists the icons, then copies the first.
  const run = await job('icopik', { sdr: library.sdr, shp: library.shp, answer: '1' });
  const section = element('section', { className: 'library' });
  section.dataset.base = library.base;
  section.append(element('h3', { textContent: `${library.folder || ''}${library.base} (${library.sdrName}, ${library.shpName})` }));
  const icons = parseListing(run.out);
  if (run.status !== 0) {
    showFailure(section, run.out.trim().split('\n').pop());
    if (icons.length === 0) section.append(element('p', { className: 'why', textContent: `${library.sdrName} holds no icon records` }));
  }
  const list = element('ul', { className: 'icons' });
  for (const icon of icons) {
    const item = element('li', { className: 'icon' });
    item.dataset.number = String(icon.number);
    const label = `${icon.number} ${icon.name.trim()}`;
    const drawing = drawShape(library.shp, icon.number);
    icon.drawn = drawing !== null;
    if (drawing) {
      drawing.setAttribute('role', 'img');
      drawing.setAttribute('aria-label', 'Icon ' + label);
    }
    const extract = element('button', { type: 'button', className: 'extract', textContent: 'Extract ' + label });
    extract.addEventListener('click', () => extractIcon(library, icon, item));
    const buttons = [extract];
    if (drawing) {
      const save = element('button', { type: 'button', className: 'save-picture', textContent: 'Save as ' + FORMAT_NAMES[ui.format.value] });
      save.setAttribute('aria-label', `Save icon ${label} as a picture`);
      save.addEventListener('click', () => saveIcon(library, icon, item));
      buttons.push(save);
    }
    item.append(drawing || element('div', { className: 'no-preview', textContent: 'no preview' }),
      element('div', { className: 'name', textContent: `${icon.number} ${icon.name}` }), ...buttons);
    list.append(item);
  }
  if (icons.some((icon) => icon.drawn)) {
    const note = element('p', { className: 'saved-note', role: 'status' });
    const all = element('button', { type: 'button', className: 'all-icons', textContent: 'All icons as pictures (zip)' });
    all.addEventListener('click', () => saveAllIcons(library, icons, note));
    section.append(all, note);
  }
  section.append(list);
  ui.libraryList.append(section);
}

// Keeps every "Save as" button's format the chosen one.
function showIconFormat() {
  const name = FORMAT_NAMES[ui.format.value];
  document.querySelectorAll('.save-picture').forEach((button) => { button.textContent = 'Save as ' + name; });
}

// Pairs NAME.SDR with NAME.SHP within one folder, the name's letter case ignored.
async function addLibraries(files) {
  const pairs = new Map();
  for (const { name, folder, file, bytes } of files) {
    const base = name.replace(/\.(sdr|shp)$/i, '');
    const key = (folder + base).toUpperCase();
    const pair = pairs.get(key) || { base, folder };
    const data = bytes || new Uint8Array(await file.arrayBuffer());
    if (/\.sdr$/i.test(name)) Object.assign(pair, { sdr: data, sdrName: name });
    else Object.assign(pair, { shp: data, shpName: name });
    pairs.set(key, pair);
  }
  for (const library of pairs.values()) {
    if (library.sdr && library.shp) {
      await showLibrary(library);
    } else {
      const missing = library.folder + (library.sdr ? library.base + '.SHP' : library.base + '.SDR');
      showFailure(ui.libraryList, `${missing} is missing: drop both files of the library.`);
    }
  }
}

// --- start -----------------------------------------------------------------

takeDrops();
ui.sample.addEventListener('click', trySample);
showViewerControls();
for (const field of [ui.format, ui.xDensity, ui.yDensity, ui.reverse]) field.addEventListener('change', choicesChanged);
ui.downloadAll.addEventListener('click', downloadAll);
ui.clearAll.addEventListener('click', clearAll);
ui.format.addEventListener('change', showIconFormat);
document.body.dataset.ready = 'yes';
