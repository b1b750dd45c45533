// The page: files in, the programs run in a worker, cards and icons out.
// Nothing here converts a picture or copies an icon: pubcvt and icopik do.
'use strict';

// --- the worker and its jobs -------------------------------------------------

const worker = new Worker(URL.createObjectURL(new Blob([self.WORKER_SOURCE], { type: 'text/javascript' })));
const pending = new Map();
let nextJob = 1;

// Sends one job; the worker takes them in order, one at a time.
function job(kind, data, transfer = []) {
  const id = nextJob++;
  return new Promise((resolve, reject) => {
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, kind, ...data }, transfer);
  });
}

worker.onmessage = ({ data }) => {
  const waiting = pending.get(data.id);
  pending.delete(data.id);
  if (data.failure !== undefined) waiting.reject(new Error(data.failure));
  else waiting.resolve(data.result);
};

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
      files.push(await new Promise((resolve, reject) => entry.file(resolve, reject)));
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

async function takeFiles(files) {
  const list = [...files];
  addPictures(list.filter((file) => !isLibraryFile(file)));
  addLibraries(list.filter(isLibraryFile));
}

function dropZone(zone, input) {
  zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('over');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', async (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    takeFiles(await droppedFiles(event.dataTransfer));
  });
  input.addEventListener('change', () => {
    takeFiles(input.files);
    input.value = '';
  });
}

// --- ART pictures --------------------------------------------------------------

const pictures = [];  // { name, bytes, card, result }
let conversionRound = 0;

// The program's switches for the page's choices.
function chosenSwitches() {
  const switches = [document.getElementById('format').value];
  const x = document.getElementById('x-density').value.trim();
  const y = document.getElementById('y-density').value.trim();
  if (x) switches.push('/x' + x);
  if (y) switches.push('/y' + y);
  if (document.getElementById('reverse').checked) switches.push('/v');
  return switches;
}

async function addPictures(files) {
  for (const file of files) {
    const picture = { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), card: null, result: null };
    picture.card = element('li', { className: 'card' });
    document.getElementById('cards').append(picture.card);
    pictures.push(picture);
  }
  if (files.length > 0) convertAll();
}

function showCard(picture) {
  const { card, result } = picture;
  card.replaceChildren();
  card.dataset.name = picture.name;
  if (result.preview) {
    card.append(element('img', { src: blobUrl(result.preview, 'image/gif'), alt: 'Preview of ' + picture.name }));
  }
  card.append(element('div', { className: 'name', textContent: picture.name }));
  // The summary lines, below the banner and its blank line.
  const summary = result.out.split('\n').slice(2).join('\n').trim();
  if (summary) card.append(element('p', { className: 'summary', textContent: summary }));
  if (result.status !== 0) {
    card.classList.add('failed');
    card.append(element('p', { className: 'error', textContent: result.err.trim(), role: 'alert' }));
    return;
  }
  card.classList.remove('failed');
  const link = element('a', { href: blobUrl(result.output), download: result.outputName, textContent: 'Download ' + result.outputName });
  link.className = 'download';
  card.append(link);
}

// Converts every picture with the current choices, one after another.
async function convertAll() {
  const round = ++conversionRound;
  const switches = chosenSwitches();
  const progress = document.getElementById('progress');
  const text = document.getElementById('progress-text');
  const zipButton = document.getElementById('download-all');
  zipButton.disabled = true;
  progress.max = pictures.length;
  progress.value = 0;
  document.body.dataset.converting = 'yes';
  for (let i = 0; i < pictures.length; ++i) {
    const picture = pictures[i];
    let result;
    try {
      result = await job('convert', { name: picture.name, bytes: picture.bytes, switches });
    } catch (failure) {  // the program itself failed to run: say so on its card, go on with the others
      result = { status: -1, out: '', err: 'pubcvt could not run: ' + failure.message, preview: null };
    }
    if (round !== conversionRound) return;  // the choices changed: a newer round runs
    picture.result = result;
    showCard(picture);
    progress.value = i + 1;
    text.textContent = `${i + 1} of ${pictures.length} converted`;
  }
  zipButton.disabled = !pictures.some((p) => p.result && p.result.status === 0);
  document.body.dataset.converting = 'no';
}

function downloadAll() {
  const entries = {};
  for (const picture of pictures) {
    if (picture.result && picture.result.status === 0) entries[picture.result.outputName] = picture.result.output;
  }
  const zip = fflate.zipSync(entries, { level: 0 });
  const link = document.getElementById('zip-link');
  link.href = blobUrl(zip, 'application/zip');
  link.download = 'pictures.zip';
  link.textContent = 'pictures.zip';
  link.hidden = false;
  link.click();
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

async function copyIcon(library, icon, item) {
  const run = await job('icopik', { base: library.base, sdr: library.sdr, shp: library.shp, answer: String(icon.number) });
  item.querySelectorAll('a, .error').forEach((node) => node.remove());
  if (run.status !== 0) {
    item.append(element('p', { className: 'error', textContent: run.out.trim().split('\n').pop(), role: 'alert' }));
    return;
  }
  for (const name of ['icopik.SDR', 'icopik.SHP']) {
    const link = element('a', { href: blobUrl(run.files[name]), download: name, textContent: name });
    item.append(link);
    link.click();
  }
}

async function showLibrary(library) {
  const listing = await job('icopik', { base: library.base, sdr: library.sdr, shp: library.shp, answer: null });
  const section = element('section', { className: 'library' });
  section.dataset.base = library.base;
  section.append(element('h3', { textContent: `${library.base} (${library.sdrName}, ${library.shpName})` }));
  const icons = parseListing(listing.out);
  if (listing.out.indexOf('WHICH ICON NUMBER? ') < 0) {
    section.append(element('p', { className: 'error', textContent: listing.out.trim().split('\n').pop(), role: 'alert' }));
  }
  const list = element('ul', { className: 'icons' });
  for (const icon of icons) {
    const item = element('li', { className: 'icon' });
    item.dataset.number = String(icon.number);
    const picture = drawShape(library.shp, icon.number) || element('div', { className: 'no-preview', textContent: 'no preview' });
    const button = element('button', { type: 'button', textContent: 'Save icopik.SDR and icopik.SHP' });
    button.addEventListener('click', () => copyIcon(library, icon, item));
    item.append(picture, element('div', { className: 'name', textContent: `${icon.number} ${icon.name}` }), button);
    list.append(item);
  }
  section.append(list);
  document.getElementById('library-list').append(section);
}

// Pairs NAME.SDR with NAME.SHP, the name's letter case ignored.
async function addLibraries(files) {
  const pairs = new Map();
  for (const file of files) {
    const base = file.name.replace(/\.(sdr|shp)$/i, '');
    const pair = pairs.get(base.toUpperCase()) || { base };
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (/\.sdr$/i.test(file.name)) Object.assign(pair, { sdr: bytes, sdrName: file.name });
    else Object.assign(pair, { shp: bytes, shpName: file.name });
    pairs.set(base.toUpperCase(), pair);
  }
  for (const library of pairs.values()) {
    if (library.sdr && library.shp) {
      await showLibrary(library);
    } else {
      const missing = library.sdr ? library.base + '.SHP' : library.base + '.SDR';
      document.getElementById('library-list').append(element('p', { className: 'error', textContent: `${missing} is missing: drop both files of the library.` }));
    }
  }
}

// --- start -----------------------------------------------------------------

dropZone(document.getElementById('picture-drop'), document.getElementById('picture-files'));
dropZone(document.getElementById('library-drop'), document.getElementById('library-files'));
for (const id of ['format', 'x-density', 'y-density', 'reverse']) {
  document.getElementById(id).addEventListener('change', () => { if (pictures.length > 0) convertAll(); });
}
document.getElementById('download-all').addEventListener('click', downloadAll);
document.body.dataset.ready = 'yes';
