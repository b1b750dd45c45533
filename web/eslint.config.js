// The page's scripts and their tests, judged by eslint's recommended rules.
// The page's scripts are classic scripts sharing one global scope (a page
// opened from the disk cannot load modules): each names what it takes from
// the others in a /* global */ line at its top.
import js from '@eslint/js';
import globals from 'globals';

const PAGE = ['view.js', 'pool.js', 'archives.js', 'pictures.js', 'preview.js', 'libraries.js', 'drops.js', 'app.js',
  'installed.js'];
const WORKER = ['worker_*.js', 'archive_worker.js', 'program_calls.js', 'page_rules.js'];
const SERVICE_WORKER = ['service_worker.js'];

export default [
  js.configs.recommended,
  {
    files: PAGE,
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
    // A script's top-level names are what it gives the others.
    rules: { 'no-unused-vars': ['error', { vars: 'local' }] },
  },
  {
    files: WORKER,
    languageOptions: { sourceType: 'script', globals: { ...globals.worker } },
    // A script's top-level names are what it gives the others.
    rules: { 'no-unused-vars': ['error', { vars: 'local' }] },
  },
  {
    files: SERVICE_WORKER,
    languageOptions: { sourceType: 'script', globals: { ...globals.serviceworker } },
  },
  {
    files: ['test/*.mjs', 'unit/*.mjs', '*.mjs', 'eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  {
    // Code that the tests run inside the page sees the page's globals.
    files: ['test/*.mjs', 'bench_pool.mjs'],
    languageOptions: { globals: { ...globals.browser, pictureWorkers: 'readonly', pictureJob: 'readonly', heldBytes: 'readonly', archiveWorkers: 'readonly',
      loadArchiveWorkers: 'readonly', dropsTaken: 'readonly', makePool: 'readonly', pictures: 'readonly', takeFiles: 'readonly', axe: 'readonly', ARCHIVE_EXTENSIONS: 'readonly' } },
  },
];
