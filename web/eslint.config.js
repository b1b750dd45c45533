// The page's modules and their tests, judged by eslint's recommended rules.
// Each module imports what it takes from the others; web/build_page.mjs
// bundles them into the page's scripts.
import js from '@eslint/js';
import globals from 'globals';

const WORKER = ['worker_*.js', 'archive_worker.js'];
const SERVICE_WORKER = ['service_worker.js'];
const CONFIGS = ['eslint.config.js', 'eslint.layout.config.js'];

export default [
  js.configs.recommended,
  {
    files: ['*.js'],
    ignores: [...WORKER, ...SERVICE_WORKER, ...CONFIGS],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser } },
  },
  {
    files: WORKER,
    languageOptions: { sourceType: 'module', globals: { ...globals.worker } },
  },
  {
    files: SERVICE_WORKER,
    languageOptions: { sourceType: 'module', globals: { ...globals.serviceworker } },
  },
  {
    files: ['test/*.mjs', 'unit/*.mjs', 'boundary/*.mjs', '*.mjs', ...CONFIGS],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  {
    // Code that the tests run inside the page sees the page's globals: the
    // page's script gives its exports as `app`.
    files: ['test/*.mjs', 'bench_pool.mjs'],
    languageOptions: { globals: { ...globals.browser, app: 'readonly', axe: 'readonly' } },
  },
];
