// pubcvt and icopik inside a worker. Each program is compiled once, when
// the worker starts, and each run gets a fresh instance with its own memory
// and memory file system (the programs keep the state of one run in
// globals, as on the PC); nothing of a run outlives it.
import createPubcvt from 'built:pubcvt.js';
import createIcopik from 'built:icopik.js';
import PUBCVT_WASM from 'built:pubcvt.wasm';
import ICOPIK_WASM from 'built:icopik.wasm';
import { instantiateFrom } from './worker_protocol.js';

const compiled = {
  pubcvt: WebAssembly.compile(PUBCVT_WASM),
  icopik: WebAssembly.compile(ICOPIK_WASM),
};
const factories = { pubcvt: createPubcvt, icopik: createIcopik };
export const programsCompiled = Promise.all(Object.values(compiled));

async function instance(name, options = {}) {
  return factories[name]({ noInitialRun: true, instantiateWasm: instantiateFrom(await compiled[name]), ...options });
}

// Runs one program to its end. `files` maps paths to bytes written before
// the run (the memory file system takes the arrays as they are, no copy);
// `blobs` maps names in `cwd` to Blobs the program reads where they lie, a
// block at a time, never copied whole; `stdin` is the text typed at its
// prompts, or null for none. Resolves to the exit status, what it printed,
// and every file left in `cwd`.
export async function runProgram(name, { args, files = {}, blobs = {}, cwd = '/work', stdin = null, env = {} }) {
  let out = '';
  let err = '';
  const input = stdin === null ? null : new TextEncoder().encode(stdin);
  let at = 0;
  const program = await instance(name, {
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
    program.FS.writeFile(path, bytes, { canOwn: true });
  }
  program.FS.mkdirTree(cwd);
  program.FS.chdir(cwd);
  if (Object.keys(blobs).length > 0) {
    program.FS.mkdir('/blobs');
    program.FS.mount(program.FS.filesystems.WORKERFS, { blobs: Object.entries(blobs).map(([name, data]) => ({ name, data })) }, '/blobs');
    for (const name of Object.keys(blobs)) program.FS.symlink('/blobs/' + name, cwd + '/' + name);
  }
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
    // lstat: a Blob's link is what the program read, not what it wrote.
    if (name !== '.' && name !== '..' && program.FS.isFile(program.FS.lstat(path).mode)) left[name] = program.FS.readFile(path);
  }
  return { status, out, err, files: left };
}

// pubcvt's own rules, asked of one instance kept for the worker's life
// (it never runs main): the names it reads and writes for a user's name,
// and what an ART file's first bytes say about it.
let rules = null;

export async function pubcvtRules() {
  if (!rules) {
    const program = await instance('pubcvt', { print: () => {}, printErr: () => {} });
    rules = {
      inputName: (name) => program.ccall('page_input_name', 'string', ['string'], [name]),
      outputName: (name, extension) => program.ccall('page_output_name', 'string', ['string', 'string'], [name, extension]),
      shownName: (name) => program.ccall('page_shown_name', 'string', ['string'], [name]),
      artFacts(head, size) {
        const place = program._malloc(8 + 20);
        program.HEAPU8.set(head.subarray(0, 8), place);
        program._page_art_facts(place, Math.min(size, 0xffffffff), place + 8);
        const [isArt, width, height, rows, stride] = program.HEAPU32.subarray((place + 8) >> 2, (place + 28) >> 2);
        program._free(place);
        return { isArt: isArt === 1, width, height, rows, stride };
      },
      // The header `head` (its 8 bytes) made to say `rows` rows.
      cutHeader(head, rows) {
        const place = program._malloc(8);
        program.HEAPU8.set(head.subarray(0, 8), place);
        program._page_art_cut_header(place, rows);
        const header = program.HEAPU8.slice(place, place + 8);
        program._free(place);
        return header;
      },
      iconRecordSizes() {
        const place = program._malloc(8);
        program._page_icon_record_sizes(place);
        const [name, shape] = program.HEAPU32.subarray(place >> 2, (place >> 2) + 2);
        program._free(place);
        return { name, shape };
      },
      // The icon's ART file from its shape record (cut short at the file's
      // end, perhaps), or null when it is no drawing.
      iconArt(record) {
        const place = program._malloc(record.length + 8192);
        program.HEAPU8.set(record, place);
        const size = program._page_icon_art(place, record.length, place + record.length);
        const art = size ? program.HEAPU8.slice(place + record.length, place + record.length + size) : null;
        program._free(place);
        return art;
      },
      // The preview of the ART picture `blob` in a box of `box` pixels
      // (web/page_preview.cpp), its rows read a piece of about 1 MB at a
      // time: its grey dots and sizes, or null for a file that is no
      // picture with pixels.
      async preview(blob, box, reverse) {
        const head = new Uint8Array(await blob.slice(0, 8).arrayBuffer());
        if (head.length < 8) return null;
        const facts = program._malloc(20 + 8);
        program.HEAPU8.set(head, facts + 20);
        try {
          if (!program._page_preview_begin(facts + 20, box, facts)) return null;
          const [width, height, stride, pictureWidth, pictureHeight] = program.HEAPU32.subarray(facts >> 2, (facts >> 2) + 5);
          const grey = program._malloc(width * height);
          const pieceBytes = stride * Math.max(1, Math.floor((1 << 20) / stride));
          const piece = program._malloc(pieceBytes);
          try {
            for (let at = 8; at < blob.size; at += pieceBytes) {
              const bytes = new Uint8Array(await blob.slice(at, at + pieceBytes).arrayBuffer());
              program.HEAPU8.set(bytes, piece);
              program._page_preview_rows(piece, bytes.length, grey);
            }
            const rows = program._page_preview_end(reverse ? 1 : 0, grey);
            return { width, height, rows, grey: program.HEAPU8.slice(grey, grey + width * height), pictureWidth, pictureHeight };
          } finally {
            program._free(piece);
            program._free(grey);
          }
        } finally {
          program._free(facts);
        }
      },
      // `record` is a whole name record (iconRecordSizes().name bytes).
      iconFileBase(base, number, record) {
        const place = program._malloc(record.length);
        program.HEAPU8.set(record, place);
        const name = program.ccall('page_icon_file_base', 'string', ['string', 'number', 'number'], [base, number, place]);
        program._free(place);
        return name;
      },
    };
  }
  return rules;
}
