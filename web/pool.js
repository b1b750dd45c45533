// A pool of workers and its jobs. A job goes to the first idle worker of
// its pool, in the order jobs came, and has a time limit fitted to its
// size: past it, or when its worker dies, the worker is ended and replaced
// and the job fails with a plain message, and every other job goes on.
// Its two users: picture_jobs.js and archive_jobs.js.

// A worker's programs are compiled when it starts: a job's time counts
// from then, and a worker not ready within this time is ended.
const START_LIMIT = 30000;  // ms

export class JobFailure extends Error {}

// A pool of `size` workers running `source` (a script's text), started on
// its first job.
export function makePool(source, size) {
  const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  const queue = [];  // { message, transfer, limit, resolve, reject }
  const slots = [];  // { worker, ready, current, timer }
  let nextId = 1;

  function end(slot, reason) {
    const lost = slot.current;
    clearTimeout(slot.timer);
    slot.worker.terminate();
    start(slot);
    if (lost) lost.reject(new JobFailure(reason));
    dispatch();
  }

  function time(slot, limit) {
    clearTimeout(slot.timer);
    slot.timer = setTimeout(() => end(slot, `it ran past its time limit (${(limit / 1000).toFixed(1)} s)`), limit);
  }

  function start(slot) {
    slot.worker = new Worker(url);
    slot.current = null;
    slot.ready = false;
    time(slot, START_LIMIT);
    slot.worker.onmessage = ({ data }) => {
      if (data.ready) {
        slot.ready = true;
        clearTimeout(slot.timer);
        if (slot.current) time(slot, slot.current.limit);
        return;
      }
      if (data.piece !== undefined) {
        if (slot.current && slot.current.onPiece) slot.current.onPiece(data.piece);
        return;
      }
      const done = slot.current;
      clearTimeout(slot.timer);
      slot.current = null;
      if (data.failure !== undefined) done.reject(new JobFailure(data.failure));
      else done.resolve(data.result);
      dispatch();
    };
    slot.worker.onerror = (event) => {
      event.preventDefault();
      end(slot, 'the worker running it stopped (' + (event.message || 'no reason given') + ')');
    };
  }

  function dispatch() {
    if (slots.length === 0 && queue.length > 0) {
      for (let i = 0; i < size; ++i) {
        const slot = {};
        start(slot);
        slots.push(slot);
      }
    }
    for (const slot of slots) {
      if (slot.current || queue.length === 0) continue;
      const job = (slot.current = queue.shift());
      if (slot.ready) time(slot, job.limit);
      slot.worker.postMessage(job.message, job.transfer);
    }
  }

  // Runs one job; resolves to what the worker gave back. `limit` is in ms;
  // `onPiece` takes what the job sends before its end (an archive's
  // members, one by one); `signal` (an AbortSignal) cancels it: a job
  // waiting is taken off the queue, a running one's worker is ended, and
  // the job fails.
  function run(kind, data, { limit, transfer = [], onPiece = null, signal = null }) {
    return new Promise((resolve, reject) => {
      const job = { message: { id: nextId++, kind, ...data }, transfer, limit, onPiece, resolve, reject };
      if (signal) {
        if (signal.aborted) {
          reject(new JobFailure('cancelled'));
          return;
        }
        signal.addEventListener('abort', () => {
          const slot = slots.find((running) => running.current === job);
          if (slot) end(slot, 'cancelled');
          else if (queue.includes(job)) {
            queue.splice(queue.indexOf(job), 1);
            reject(new JobFailure('cancelled'));
          }
        }, { once: true });
      }
      queue.push(job);
      dispatch();
    });
  }

  return { run, slots, busy: () => slots.filter((slot) => slot.current).length + queue.length };
}
