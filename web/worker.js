// The page's worker: runs pubcvt and icopik, compiled to WebAssembly, one
// job at a time, so that the page stays responsive. Each run gets a fresh
// instance of its program, with its own memory file system: the programs
// keep the state of one run in globals, as on the PC.
'use strict';

// Runs one program to its end. `files` maps paths to bytes written before
// the run; `stdin` is the text typed at its prompts, or null for none.
// Resolves to the exit status, what it printed, and every file left in `cwd`.
async function runProgram(factory, { args, files = {}, cwd = '/work', stdin = null, env = {} }) {
  let out = '';
  let err = '';
  const input = stdin === null ? null : new TextEncoder().encode(stdin);
  let at = 0;
  const program = await factory({
    noInitialRun: true,
    print: (line) => { out += line + '\n'; },
    printErr: (line) => { err += line + '\n'; },
    quit: (status, exception) => { throw exception; },
    // Answers from here make standard input a device, not a terminal.
    stdin: input === null ? undefined : () => (at < input.length ? input[at++] : null),
    preRun: [(module) => { if (module.ENV) Object.assign(module.ENV, env); }],
  });
  for (const [path, bytes] of Object.entries(files)) {
    const parent = path.slice(0, path.lastIndexOf('/'));
    if (parent) program.FS.mkdirTree(parent);
    program.FS.writeFile(path, bytes);
  }
  program.FS.mkdirTree(cwd);
  program.FS.chdir(cwd);
  let status = 0;
  try {
    status = program.callMain(args);
  } catch (exception) {
    if (exception && typeof exception.status === 'number') status = exception.status;
    else throw exception;
  }
  const left = {};
  for (const name of program.FS.readdir(cwd)) {
    const path = cwd + '/' + name;
    if (name !== '.' && name !== '..' && program.FS.isFile(program.FS.stat(path).mode)) {
      left[name] = program.FS.readFile(path);
    }
  }
  return { status, out, err, files: left };
}

// The names pubcvt sees: the page's own, so that no name from the user's
// disk ("-v.art", "x\\y.art", "PREVIEW.gif") can act as a switch or a path.
// The page puts the user's names back into what the program says.
const PAGE_INPUT = 'IN.art';
const PAGE_OUTPUT = 'OUT';

// pubcvt on one picture with the page's choices. Resolves to the exit
// status, the messages, the output's extension and bytes, and, given a
// `previewBox`, a GIF preview written by the program from the same picture
// and choices with its thumbnail for that box.
async function convert({ bytes, switches, previewBox = null }) {
  const files = { ['/work/' + PAGE_INPUT]: bytes };
  const run = await runProgram(createPubcvt, { args: [PAGE_INPUT, PAGE_OUTPUT, ...switches], files });
  const outputs = Object.keys(run.files).filter((file) => file !== PAGE_INPUT);
  const result = { status: run.status, out: run.out, err: run.err, extension: null, output: null, preview: null };
  if (outputs.length > 0) {
    result.extension = outputs[0].slice(PAGE_OUTPUT.length + 1);
    result.output = run.files[outputs[0]];
  }
  if (run.status !== 0 || previewBox === null) return result;  // no preview asked for: an icon saved as a picture
  if (result.extension === 'gif') {
    result.preview = result.output;
  } else {
    const gifSwitches = switches.filter((s) => !s.startsWith('/f')).concat(['/fg']);
    const preview = await runProgram(createPubcvt, { args: [PAGE_INPUT, 'PREVIEW', ...gifSwitches], files });
    result.preview = preview.files['PREVIEW.gif'] || null;
  }
  if (result.preview) result.thumbnail = await thumbnail(result.preview, previewBox);
  return result;
}

// The preview, true to 1-bit art, drawn here so that the page's thread
// stays free: a picture that fits the box as it is (the page enlarges it by
// a whole factor, its pixels kept square), a larger one shrunk by a whole
// factor, each dot the average of the pixels it stands for (never every
// n-th pixel, whose moire would show what is not there).
async function thumbnail(gif, box) {
  const bitmap = await createImageBitmap(new Blob([gif], { type: 'image/gif' }));
  const { width, height } = bitmap;
  const full = new OffscreenCanvas(width, height).getContext('2d');
  full.drawImage(bitmap, 0, 0);
  const pixels = full.getImageData(0, 0, width, height).data;
  if (width <= box && height <= box) return { factor: Math.max(1, Math.floor(Math.min(box / width, box / height))), image: new ImageData(pixels, width, height), shrunk: false };
  const factor = Math.ceil(Math.max(width / box, height / box));
  const small = new ImageData(Math.ceil(width / factor), Math.ceil(height / factor));
  for (let y = 0; y < small.height; ++y) {
    for (let x = 0; x < small.width; ++x) {
      let sum = 0;
      let count = 0;
      for (let sy = y * factor; sy < Math.min(height, (y + 1) * factor); ++sy) {
        for (let sx = x * factor; sx < Math.min(width, (x + 1) * factor); ++sx, ++count) sum += pixels[(sy * width + sx) * 4];
      }
      const grey = Math.round(sum / count);
      small.data.set([grey, grey, grey, 255], (y * small.width + x) * 4);
    }
  }
  return { factor: 1, image: small, shrunk: true };
}

// icopik on a library laid out in drive C: of the memory file system, under
// the page's own name: a user's name (" lead.sdr", "x,y.sdr") never reaches
// its command line. With the answer "1" it lists the icons and copies the
// first, which tells whether the library is sound.
const PAGE_LIBRARY = 'LIBRARY';

function icopik({ sdr, shp, answer }) {
  return runProgram(createIcopik, {
    args: [PAGE_LIBRARY],
    files: { ['/c/PM/' + PAGE_LIBRARY + '.SDR']: sdr, ['/c/PM/' + PAGE_LIBRARY + '.SHP']: shp },
    cwd: '/out',
    stdin: answer + '\n',
    env: { ICOPIK_DRIVE_C: '/c', NO_COLOR: '1' },
  });
}

// A zip archive's members, opened here so that the page stays responsive.
// A zip bomb is bounded by the sizes the archive declares (fflate inflates
// each member into a buffer of its declared size and no more): a member
// over 64 MB, or what would take the archive past 1 GB in all, is refused.
const MEMBER_LIMIT = 64 * 1000 * 1000;
const ARCHIVE_LIMIT = 1000 * 1000 * 1000;

function unzip({ bytes }) {
  const refused = [];
  let total = 0;
  const members = fflate.unzipSync(bytes, {
    filter(member) {
      if (member.name.endsWith('/')) return false;
      if (member.originalSize > MEMBER_LIMIT) {
        refused.push({ path: member.name, reason: 'is larger than 64 MB' });
        return false;
      }
      if (total + member.originalSize > ARCHIVE_LIMIT) {
        refused.push({ path: member.name, reason: 'would take the archive past 1 GB' });
        return false;
      }
      total += member.originalSize;
      return true;
    },
  });
  return { members: Object.entries(members).map(([path, data]) => ({ path, bytes: data })), refused };
}

const JOBS = { convert, icopik, unzip };

self.onmessage = async ({ data }) => {
  try {
    const result = await JOBS[data.kind](data);
    self.postMessage({ id: data.id, result });
  } catch (exception) {
    self.postMessage({ id: data.id, failure: String(exception && exception.message ? exception.message : exception) });
  }
};
