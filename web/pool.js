// Pools of workers and their jobs. A job goes to the first idle worker of
// its pool, in the order jobs came, and has a time limit fitted to its
// size: past it, or when its worker dies, the worker is ended and replaced
// and the job fails with a plain message, and every other job goes on.

const requestedWorkers = Number(new URLSearchParams(location.search).get('workers'));
const CORES = Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 8));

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

// The pictures' pool: one worker per core, 8 at most (?workers=N in the
// address sets it, for the benchmark), each with both programs of its own.
export const POOL_SIZE = requestedWorkers >= 1 ? Math.min(requestedWorkers, 8) : CORES;
export const pictureWorkers = makePool(self.WORKER_SOURCE, POOL_SIZE);

// The time a picture job may take: a second for every 2 MB it reads, and
// ten more.
function pictureLimit(bytes) {
  return 10000 + bytes / 2000;
}

// The archives' pool: two workers with 7-Zip, whose script is loaded only
// when the first archive comes, so that a page for single pictures starts
// as fast without it. Archives never wait behind pictures, nor pictures
// behind archives.
export let archiveWorkers = null;

export function loadArchiveWorkers() {
  if (!archiveWorkers) {
    archiveWorkers = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'sevenzip.js';
      script.onload = () => resolve(makePool(self.ARCHIVE_WORKER_SOURCE, 2));
      script.onerror = () => reject(new JobFailure('the page\'s copy of 7-Zip (sevenzip.js) could not be loaded'));
      document.head.append(script);
    });
  }
  return archiveWorkers;
}

// An archive job may take 5 seconds, one more for every 10 MB it reads or
// writes, and 25 ms for every member it unpacks (7-Zip takes 2 to 5 ms a
// member, whatever its size, on a busy machine too).
function archiveLimit(bytes, members = 0) {
  return 5000 + bytes / 10000 + 25 * members;
}

export async function archiveJob(kind, data, bytes, { members = 0, onPiece = null, signal = null } = {}) {
  return (await loadArchiveWorkers()).run(kind, data, { limit: archiveLimit(bytes, members), onPiece, signal });
}

export function pictureJob(kind, data, bytes) {
  return pictureWorkers.run(kind, data, { limit: pictureLimit(bytes) });
}

// A zip of [{ path, file }] (file a Blob), made in a worker; resolves to a Blob.
export async function zipOf(entries) {
  const bytes = entries.reduce((sum, entry) => sum + entry.file.size, 0);
  return (await pictureJob('zip', { entries }, bytes)).zip;
}
