// pubcvt and icopik inside a worker. Each program is compiled once, when
// the worker starts, and each run gets a fresh instance with its own memory
// and memory file system (the programs keep the state of one run in
// globals, as on the PC); nothing of a run outlives it.
import createPubcvt from 'built:pubcvt.js';
import createIcopik from 'built:icopik.js';
import PUBCVT_WASM from 'built:pubcvt.wasm';
import ICOPIK_WASM from 'built:icopik.wasm';
import { instantiateFrom } from './worker_protocol.js';
import { programCalls } from './program_calls.js';
import { pageRules } from './page_rules.js';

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

// Why pmicons would refuse the library of these files (`sdr` and `shp`,
// byte arrays), in its own line with the files named `shownSdr` and
// `shownShp`; "" when it takes it. Asked of an instance of its own, its
// files gone with it.
export async function libraryRefusal(sdr, shp, shownSdr, shownShp) {
  const program = await instance('pubcvt', { print: () => {}, printErr: () => {} });
  program.FS.mkdirTree('/library');
  program.FS.writeFile('/library/L.SDR', sdr);
  program.FS.writeFile('/library/L.SHP', shp);
  return programCalls(program).text('page_library_refusal', '/library/L.SDR', shownSdr, shownShp);
}

// pubcvt's own rules and a rescue's (page_rules.js), asked of one
// instance kept for the worker's life (it never runs main).
let rules = null;

export async function pubcvtRules() {
  if (!rules) rules = pageRules(programCalls(await instance('pubcvt', { print: () => {}, printErr: () => {} })));
  return rules;
}
