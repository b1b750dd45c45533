// The pool of workers, with workers that play a script the test gives
// them: jobs in the order they came, pieces before results, and a job
// whose worker dies, runs past its time or is cancelled failing alone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makePool, JobFailure } from '../pool.js';

// A worker that says it is ready, then answers each job with `play(job,
// worker)`; `started` lists every worker made, `ended` those terminated.
function fakeWorkers(play) {
  const started = [];
  class FakeWorker {
    constructor(url) {
      this.url = url;
      this.ended = false;
      this.jobs = [];
      started.push(this);
      queueMicrotask(() => this.say({ ready: true }));
    }

    say(data) {
      if (!this.ended) this.onmessage({ data });
    }

    postMessage(job) {
      this.jobs.push(job);
      queueMicrotask(() => play(job, this));
    }

    terminate() {
      this.ended = true;
    }
  }
  globalThis.Worker = FakeWorker;
  return started;
}

const LONG = 60000;  // ms: a limit no job here comes near
const echo = (job, worker) => worker.say({ id: job.id, result: job.value });
const failureOf = (promise) => promise.then(() => assert.fail('the job did not fail'), (failure) => failure);

test('one worker gives the results of its jobs in the order they came', async () => {
  const started = fakeWorkers(echo);
  const pool = makePool('worker source', 1);
  const results = await Promise.all([1, 2, 3].map((value) => pool.run('echo', { value }, { limit: LONG })));
  assert.deepEqual(results, [1, 2, 3]);
  assert.deepEqual(started[0].jobs.map((job) => [job.kind, job.value]), [['echo', 1], ['echo', 2], ['echo', 3]]);
  assert.equal(pool.busy(), 0);
});

test('a pool of three starts its workers with the first job and gives each its own', async () => {
  const started = fakeWorkers(echo);
  const pool = makePool('worker source', 3);
  assert.equal(started.length, 0, 'no worker before a job');
  assert.deepEqual(await Promise.all([1, 2, 3, 4].map((value) => pool.run('echo', { value }, { limit: LONG }))), [1, 2, 3, 4]);
  assert.equal(started.length, 3);
  assert.deepEqual(started.map((worker) => worker.jobs.length).sort(), [1, 1, 2]);
});

test('pieces come to onPiece before the job\'s result', async () => {
  fakeWorkers((job, worker) => {
    for (const piece of ['a', 'b']) worker.say({ id: job.id, piece });
    worker.say({ id: job.id, result: 'done' });
  });
  const pieces = [];
  const result = await makePool('worker source', 1).run('unpack', {}, { limit: LONG, onPiece: (piece) => pieces.push(piece) });
  assert.deepEqual([...pieces, result], ['a', 'b', 'done']);
});

test('a job the worker failed fails with its words, and the worker goes on', async () => {
  const started = fakeWorkers((job, worker) => worker.say(job.value ? { id: job.id, result: job.value } : { id: job.id, failure: 'no such file' }));
  const pool = makePool('worker source', 1);
  const [failed, next] = [pool.run('echo', { value: 0 }, { limit: LONG }), pool.run('echo', { value: 5 }, { limit: LONG })];
  const failure = await failureOf(failed);
  assert.ok(failure instanceof JobFailure);
  assert.equal(failure.message, 'no such file');
  assert.equal(await next, 5);
  assert.equal(started.length, 1);
});

// How the worker running the first job stops answering, and what its job then says.
const LOST_JOBS = [
  { how: 'it dies', play: (worker) => worker.onerror({ message: 'out of memory', preventDefault() {} }), limit: LONG,
    message: 'the worker running it stopped (out of memory)' },
  { how: 'it dies without a word', play: (worker) => worker.onerror({ preventDefault() {} }), limit: LONG,
    message: 'the worker running it stopped (no reason given)' },
  { how: 'it never answers', play: () => {}, limit: 5, message: 'it ran past its time limit (0.0 s)' },
];

for (const { how, play, limit, message } of LOST_JOBS) {
  test(`a job whose worker stops answering (${how}) fails alone; a new worker runs the next`, async () => {
    const started = fakeWorkers((job, worker) => (job.value === 'lost' ? play(worker) : echo(job, worker)));
    const pool = makePool('worker source', 1);
    const lost = pool.run('echo', { value: 'lost' }, { limit });
    const next = pool.run('echo', { value: 'next' }, { limit: LONG });
    const failure = await failureOf(lost);
    assert.ok(failure instanceof JobFailure);
    assert.equal(failure.message, message);
    assert.equal(await next, 'next');
    assert.equal(started.length, 2);
    assert.ok(started[0].ended, 'the first worker ended');
    assert.deepEqual(started[1].jobs.map((job) => job.value), ['next']);
  });
}

test('a cancelled job fails: one waiting never reaches a worker, a running one\'s worker is ended', async () => {
  const started = fakeWorkers((job, worker) => (job.value === 'hangs' ? undefined : echo(job, worker)));
  const pool = makePool('worker source', 1);
  const [runningCancel, waitingCancel] = [new AbortController(), new AbortController()];
  const running = pool.run('echo', { value: 'hangs' }, { limit: LONG, signal: runningCancel.signal });
  const waiting = pool.run('echo', { value: 'waits' }, { limit: LONG, signal: waitingCancel.signal });
  const after = pool.run('echo', { value: 'after' }, { limit: LONG });
  assert.equal(pool.busy(), 3);
  waitingCancel.abort();
  assert.equal((await failureOf(waiting)).message, 'cancelled');
  assert.equal(pool.busy(), 2);
  runningCancel.abort();
  assert.equal((await failureOf(running)).message, 'cancelled');
  assert.equal(await after, 'after');
  assert.ok(started[0].ended);
  assert.deepEqual(started.flatMap((worker) => worker.jobs.map((job) => job.value)), ['hangs', 'after']);
});

test('a job cancelled before it is asked for fails at once', async () => {
  const started = fakeWorkers(echo);
  const cancel = new AbortController();
  cancel.abort();
  assert.equal((await failureOf(makePool('worker source', 1).run('echo', { value: 1 }, { limit: LONG, signal: cancel.signal }))).message, 'cancelled');
  assert.equal(started.length, 0);
});
