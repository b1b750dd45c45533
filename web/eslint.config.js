// The page's scripts and their tests, judged by eslint's recommended rules.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['app.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, fflate: 'readonly' },
    },
  },
  {
    files: ['worker.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.worker, createPubcvt: 'readonly', createIcopik: 'readonly', fflate: 'readonly' },
    },
  },
  {
    files: ['test/*.mjs', 'bench_pool.mjs', 'eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  {
    // Code that the tests run inside the page sees the page's globals.
    files: ['test/*.mjs', 'bench_pool.mjs'],
    languageOptions: { globals: { ...globals.browser, pool: 'readonly', job: 'readonly', pictures: 'readonly' } },
  },
];
