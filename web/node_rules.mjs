// pubcvt's page build in Node, asked through the same scripts the picture
// workers ask it through (program_calls.js, page_rules.js): for the build's
// facts (page_facts.mjs) and the boundary's tests.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { programCalls } from './program_calls.js';
import { pageRules } from './page_rules.js';

// A pubcvt instance built in `folder` (its pubcvt.js and pubcvt.wasm).
export async function pubcvtInstance(folder) {
  const createPubcvt = createRequire(import.meta.url)(path.resolve(folder, 'pubcvt.js'));
  return createPubcvt({ noInitialRun: true, wasmBinary: readFileSync(path.resolve(folder, 'pubcvt.wasm')), print: () => {}, printErr: () => {} });
}

// The rules as the workers have them, and the calls beneath them.
export async function pageRulesIn(folder) {
  const program = await pubcvtInstance(folder);
  const calls = programCalls(program);
  return { rules: pageRules(calls), calls, program };
}
