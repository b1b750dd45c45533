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
// status, the messages, the output's extension and bytes, and a GIF preview
// written by the program from the same picture and choices.
async function convert({ bytes, switches }) {
  const files = { ['/work/' + PAGE_INPUT]: bytes };
  const run = await runProgram(createPubcvt, { args: [PAGE_INPUT, PAGE_OUTPUT, ...switches], files });
  const outputs = Object.keys(run.files).filter((file) => file !== PAGE_INPUT);
  const result = { status: run.status, out: run.out, err: run.err, extension: null, output: null, preview: null };
  if (outputs.length > 0) {
    result.extension = outputs[0].slice(PAGE_OUTPUT.length + 1);
    result.output = run.files[outputs[0]];
  }
  if (run.status !== 0) return result;
  if (result.extension === 'gif') {
    result.preview = result.output;
  } else {
    const gifSwitches = switches.filter((s) => !s.startsWith('/f')).concat(['/fg']);
    const preview = await runProgram(createPubcvt, { args: [PAGE_INPUT, 'PREVIEW', ...gifSwitches], files });
    result.preview = preview.files['PREVIEW.gif'] || null;
  }
  return result;
}

// icopik on a library laid out in drive C: of the memory file system. With
// no answer it lists the icons and stops at the number prompt.
function icopik({ base, sdr, shp, answer }) {
  return runProgram(createIcopik, {
    args: [base],
    files: { ['/c/PM/' + base + '.SDR']: sdr, ['/c/PM/' + base + '.SHP']: shp },
    cwd: '/out',
    stdin: answer === null ? '' : answer + '\n',
    env: { ICOPIK_DRIVE_C: '/c', NO_COLOR: '1' },
  });
}

const JOBS = { convert, icopik };

self.onmessage = async ({ data }) => {
  try {
    const result = await JOBS[data.kind](data);
    self.postMessage({ id: data.id, result });
  } catch (exception) {
    self.postMessage({ id: data.id, failure: String(exception && exception.message ? exception.message : exception) });
  }
};
