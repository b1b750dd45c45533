// The picture worker's jobs: pubcvt on one picture, icopik on a library,
// an icon library's pictures. Files come from the page as Blobs (a handle,
// no copy) and go back as Blobs and ImageBitmaps.
'use strict';
/* global programsCompiled, runProgram, pubcvtRules, plainSentence, thumbnail, iconPictures, serveJobs, fflate */

// The names the programs see: the page's own, so that no name from the
// user's disk ("-v.art", "x\\y.art", "PREVIEW.gif") can act as a switch or
// a path. The user's names are put back into what the program says.
const PAGE_INPUT = 'IN.art';
const PAGE_OUTPUT = 'OUT';
const PAGE_LIBRARY = 'LIBRARY';
const SMALL_PICTURE = 1 << 20;  // bytes

async function bytesOf(blob) {
  return new Uint8Array(await blob.arrayBuffer());
}

// pubcvt on one picture with the page's choices: the exit status, its
// messages in the user's names, the output (its name and a Blob), and,
// given a `previewBox`, a GIF preview written by the program from the
// same picture and choices with its thumbnail for that box. A failure
// comes with a plain sentence on what the file is.
async function convert({ source, name, switches, previewBox = null }) {
  const rules = await pubcvtRules();
  // A small picture is read at once; a large one where it lies, a block at
  // a time (each block a read of the Blob), never held whole.
  const input = source.size <= SMALL_PICTURE ? { files: { ['/work/' + PAGE_INPUT]: await bytesOf(source) } } : { blobs: { [PAGE_INPUT]: source } };
  const run = await runProgram('pubcvt', { args: [PAGE_INPUT, PAGE_OUTPUT, ...switches], ...input });
  const produced = Object.keys(run.files).find((file) => file !== PAGE_INPUT);
  const extension = produced ? produced.slice(PAGE_OUTPUT.length + 1) : null;
  const inputName = rules.inputName(name);
  const outputName = extension ? rules.outputName(inputName, extension) : '';
  const inUserNames = (text) => text.split(PAGE_INPUT).join(inputName).split(PAGE_OUTPUT + '.' + extension).join(outputName);
  const result = { status: run.status, out: inUserNames(run.out), err: inUserNames(run.err), extension, outputName, transfer: [] };
  if (run.status !== 0) {
    const head = await bytesOf(source.slice(0, 512));  // what the sentence needs
    result.sentence = plainSentence(name, head, source.size, rules.artFacts(head, source.size));
    return result;
  }
  result.output = new Blob([run.files[produced]]);
  if (previewBox === null) return result;  // an icon saved as a picture: no preview
  let gif = extension === 'gif' ? run.files[produced] : null;
  if (!gif) {
    const gifSwitches = switches.filter((s) => !s.startsWith('/f')).concat(['/fg']);
    const preview = await runProgram('pubcvt', { args: [PAGE_INPUT, 'PREVIEW', ...gifSwitches], ...input });
    gif = preview.files['PREVIEW.gif'] || null;
  }
  if (gif) {
    result.preview = new Blob([gif], { type: 'image/gif' });
    result.thumbnail = await thumbnail(result.preview, previewBox);
    result.transfer.push(result.thumbnail.bitmap);
  }
  return result;
}

// icopik on a library laid out in drive C: of the memory file system,
// under the page's own name: a user's name (" lead.sdr", "x,y.sdr") never
// reaches its command line. Its copy comes back as two Blobs.
async function icopikRun(sdr, shp, answer) {
  const run = await runProgram('icopik', {
    args: [PAGE_LIBRARY],
    files: { ['/c/PM/' + PAGE_LIBRARY + '.SDR']: sdr, ['/c/PM/' + PAGE_LIBRARY + '.SHP']: shp },
    cwd: '/out',
    stdin: answer + '\n',
    env: { ICOPIK_DRIVE_C: '/c', NO_COLOR: '1' },
  });
  return run;
}

async function icopik({ sdr, shp, answer }) {
  const run = await icopikRun(await bytesOf(sdr), await bytesOf(shp), answer);
  const copy = {};
  for (const [name, bytes] of Object.entries(run.files)) copy[name] = new Blob([bytes]);
  return { status: run.status, out: run.out, files: copy };
}

// A library as icopik judges it (it lists the icons, then copies the
// first) with each icon's drawing, as pubcvt draws the icon's picture.
async function library({ base, sdr, shp }) {
  const [sdrBytes, shpBytes] = [await bytesOf(sdr), await bytesOf(shp)];
  const run = await icopikRun(sdrBytes, shpBytes, '1');
  const drawings = await iconPictures(base, sdrBytes, shpBytes, null, ['/fg']);
  const transfer = [];
  for (const drawing of drawings) {
    if (!drawing.bytes) continue;
    drawing.bitmap = await createImageBitmap(new Blob([drawing.bytes], { type: 'image/gif' }));
    delete drawing.bytes;
    transfer.push(drawing.bitmap);
  }
  return { status: run.status, out: run.out, drawings, transfer };
}

// The icons `numbers` (all, given null) as pictures in the chosen format.
async function icons({ base, sdr, shp, numbers, switches }) {
  const pictures = await iconPictures(base, await bytesOf(sdr), await bytesOf(shp), numbers, switches);
  for (const picture of pictures) {
    if (picture.bytes) picture.file = new Blob([picture.bytes]);
    delete picture.bytes;
  }
  return { pictures };
}

// A zip of [{ path, file }], stored as they are (the pictures are small
// and already coded).
async function zip({ entries }) {
  const files = {};
  for (const { path, file } of entries) files[path] = await bytesOf(file);
  return { zip: new Blob([fflate.zipSync(files, { level: 0 })], { type: 'application/zip' }) };
}

serveJobs({ convert, icopik, library, icons, zip }, programsCompiled);
