// The densities as the user types them: which are refused, and the
// switches pubcvt is given for the good ones.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { RESOLUTION_RULE, NOT_SAVED, densityProblem, switchesFor } from '../resolution.js';

const DENSITIES = [
  ['', null], ['   ', null], ['72', null], [' 300 ', null], ['1', null], ['65535', null], ['00072', null],
  ['0', RESOLUTION_RULE], ['65536', RESOLUTION_RULE], ['-72', RESOLUTION_RULE], ['+72', RESOLUTION_RULE], ['7.5', RESOLUTION_RULE],
  ['1e3', RESOLUTION_RULE], ['0x48', RESOLUTION_RULE], ['72 dpi', RESOLUTION_RULE], ['7 2', RESOLUTION_RULE], ['٧٢', RESOLUTION_RULE],
  ['７２', RESOLUTION_RULE], ['99999999999999999999', RESOLUTION_RULE],
];

test('a density is empty or a whole number from 1 to 65535, written in plain digits', () => {
  for (const [text, problem] of DENSITIES) assert.equal(densityProblem(text), problem, JSON.stringify(text));
});

const CHOICES = [
  [{ format: '/fn', x: '', y: '', reverse: false }, ['/fn']],
  [{ format: '/fw', x: '300', y: '', reverse: false }, ['/fw', '/x300']],
  [{ format: '/fw', x: '', y: '150', reverse: true }, ['/fw', '/y150', '/v']],
  [{ format: '/ft', x: ' 00072 ', y: '0144', reverse: false }, ['/ft', '/x72', '/y144']],
];

test('the switches for the choices: each density as a number, reverse video last', () => {
  for (const [choices, switches] of CHOICES) assert.deepEqual(switchesFor(choices), switches, JSON.stringify(choices));
});

test('what is not saved says the rule the field says', () => {
  assert.ok(NOT_SAVED.endsWith(RESOLUTION_RULE));
});
