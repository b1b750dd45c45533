// Checks the page's modules as the bundler reads them: each entry point
// bundles, so that an import no module exports (an export renamed in one
// module and not in its importers) fails, no module imports itself
// through others (an import cycle), and every module is in a bundle (none
// left behind that nothing imports). Run by `make lint-web`:
//   node web/check_modules.mjs [FOLDER]
// FOLDER (web/ by default) holds the modules; what they import from
// outside it (npm's packages, the programs, the sample) is not read.
import { readdirSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { SCRIPTS } from './build_page.mjs';
import { SERVICE_WORKER } from './offline_copy.mjs';

const WEB = dirname(fileURLToPath(import.meta.url));
export const ENTRY_POINTS = [...SCRIPTS.map((script) => script.entry), SERVICE_WORKER];
const NOT_MODULES = ['eslint.config.js', 'eslint.layout.config.js'];

// Only the page's own modules ("./NAME.js") are followed.
const ownModulesOnly = {
  name: 'own-modules-only',
  setup(build) {
    build.onResolve({ filter: /.*/ }, ({ path, kind }) => (kind === 'entry-point' || /^\.\/[\w-]+\.js$/.test(path) ? undefined : { path, external: true }));
  },
};

// The cycles among the imports of `metafile`'s inputs, each as the
// modules' names in import order, its first module again at its end.
export function importCycles(metafile) {
  const imports = new Map(Object.entries(metafile.inputs).map(([path, input]) => [path, input.imports.filter((i) => !i.external).map((i) => i.path)]));
  const cycles = [];
  const done = new Set();
  const trail = [];
  function visit(path) {
    if (trail.includes(path)) {
      cycles.push([...trail.slice(trail.indexOf(path)), path]);
      return;
    }
    if (done.has(path)) return;
    trail.push(path);
    for (const next of imports.get(path) || []) visit(next);
    trail.pop();
    done.add(path);
  }
  for (const path of imports.keys()) visit(path);
  return cycles;
}

// What is wrong with the modules in `folder`: [text], empty when nothing is.
export async function checkModules(folder = WEB) {
  const problems = [];
  const bundled = new Set();
  for (const entry of ENTRY_POINTS) {
    try {
      const result = await esbuild.build({ entryPoints: [join(folder, entry)], absWorkingDir: folder, bundle: true, write: false, metafile: true,
        format: 'iife', platform: 'browser', logLevel: 'silent', plugins: [ownModulesOnly] });
      for (const cycle of importCycles(result.metafile)) problems.push(`${entry}: an import cycle: ${cycle.join(' -> ')}`);
      for (const path of Object.keys(result.metafile.inputs)) bundled.add(basename(path));
    } catch (failure) {
      for (const error of failure.errors || [{ text: String(failure) }]) {
        problems.push(`${entry}: ${error.location ? `${error.location.file}:${error.location.line}: ` : ''}${error.text}`);
      }
    }
  }
  if (problems.length === 0) {
    const modules = readdirSync(folder).filter((name) => name.endsWith('.js') && !NOT_MODULES.includes(name));
    for (const name of modules.filter((module) => !bundled.has(module))) problems.push(`${name}: in no bundle: no entry point imports it`);
  }
  return [...new Set(problems)];
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const problems = await checkModules(resolve(process.argv[2] || WEB));
  for (const problem of problems) console.error(problem);
  if (problems.length) process.exit(1);
  console.log('page modules: every import exported, no import cycle, none left out');
}
