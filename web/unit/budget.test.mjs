// The page's byte budget: room while what is held and asked for stays
// within the page's bound, and none past it, until bytes are released.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MEMBER_LIMIT, PAGE_LIMIT, bytesHeld, roomFor, hold, release } from '../budget.js';

// Each step: what is held or released, then whether `asked` more fits.
const STEPS = [
  { hold: 0, asked: PAGE_LIMIT, room: true, held: 0 },
  { hold: 0, asked: PAGE_LIMIT + 1, room: false, held: 0 },
  { hold: MEMBER_LIMIT, asked: PAGE_LIMIT - MEMBER_LIMIT, room: true, held: MEMBER_LIMIT },
  { hold: 0, asked: PAGE_LIMIT - MEMBER_LIMIT + 1, room: false, held: MEMBER_LIMIT },
  { hold: PAGE_LIMIT - MEMBER_LIMIT, asked: 1, room: false, held: PAGE_LIMIT },
  { hold: 0, asked: 0, room: true, held: PAGE_LIMIT },
  { release: PAGE_LIMIT - MEMBER_LIMIT, asked: PAGE_LIMIT - MEMBER_LIMIT, room: true, held: MEMBER_LIMIT },
  { release: MEMBER_LIMIT, asked: PAGE_LIMIT, room: true, held: 0 },
];

test('room in the budget as bytes are held and released', () => {
  for (const [i, step] of STEPS.entries()) {
    if (step.hold) hold(step.hold);
    if (step.release) release(step.release);
    assert.equal(bytesHeld(), step.held, `held after step ${i}`);
    assert.equal(roomFor(step.asked), step.room, `room for ${step.asked} bytes after step ${i}`);
  }
});

test('a member at its limit fits an empty page, and the page holds 15 such members but not 16', () => {
  assert.equal(bytesHeld(), 0);
  let members = 0;
  while (roomFor(MEMBER_LIMIT)) {
    hold(MEMBER_LIMIT);
    ++members;
  }
  assert.equal(members, 15);
  release(members * MEMBER_LIMIT);
  assert.equal(bytesHeld(), 0);
});
