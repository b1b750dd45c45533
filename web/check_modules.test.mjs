// The modules' check on scratch copies of the page's modules: it passes on
// them as they are, and fails on an export renamed in one module and not
// in its importers, on an import cycle and on a module no entry point
// imports. Run by `make lint-web`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkModules } from './check_modules.mjs';

const WEB = dirname(fileURLToPath(import.meta.url));

// The page's modules copied, then `file`'s text (empty for a new file) changed by `change`.
async function problemsOfCopy(file, change) {
  const folder = mkdtempSync(join(tmpdir(), 'modules-'));
  try {
    for (const name of readdirSync(WEB).filter((name) => name.endsWith('.js'))) copyFileSync(join(WEB, name), join(folder, name));
    if (file) {
      const text = existsSync(join(folder, file)) ? readFileSync(join(folder, file), 'utf8') : '';
      const changed = change(text);
      assert.notEqual(changed, text, `${file} unchanged`);
      writeFileSync(join(folder, file), changed);
    }
    return await checkModules(folder);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// `problem`: what each line the check gives says (null: no line at all).
const CASES = [
  { what: 'the modules as they are', file: null, change: null, problem: null },
  { what: 'an export of the page renamed', file: 'view.js',
    change: (text) => text.replace('export function showClearable(', 'export function showAnyClearable('),
    problem: /^app\.js: \w+\.js:\d+: No matching export in "view\.js" for import "showClearable"$/ },
  { what: 'an export of a worker renamed', file: 'worker_protocol.js', change: (text) => text.replace('export function serveJobs(', 'export function serve('),
    problem: /^(worker_jobs|archive_worker)\.js: \w+\.js:\d+: No matching export in "worker_protocol\.js" for import "serveJobs"$/ },
  { what: 'a module that imports one of its importers', file: 'words.js', change: (text) => `import './clear.js';\n${text}`,
    problem: /^app\.js: an import cycle: (\w+\.js -> )*words\.js -> clear\.js( -> \w+\.js)+$/ },
  { what: 'a module that no entry point imports', file: 'left_behind.js', change: () => 'export const nobody = 1;\n',
    problem: /^left_behind\.js: in no bundle: no entry point imports it$/ },
];

for (const { what, file, change, problem } of CASES) {
  test(`the check on ${what}`, async () => {
    const found = await problemsOfCopy(file, change);
    if (!problem) assert.deepEqual(found, []);
    assert.ok(!problem || found.length > 0, 'the check found nothing');
    for (const line of found) assert.match(line, problem);
  });
}
