// The archives' jobs: 7-Zip in a pool of its own.
import { makePool, JobFailure } from './pool.js';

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
