// The pictures' jobs, run by both programs in workers of their own (the
// script programs.js gives the page their source as WORKER_SOURCE).
import { makePool } from './pool.js';

// The pictures' pool: one worker per core, MOST_WORKERS at most
// (?workers=N in the address sets it, for the benchmark), each with both
// programs of its own.
const MOST_WORKERS = 8;
const requestedWorkers = Number(new URLSearchParams(location.search).get('workers'));
export const POOL_SIZE = Math.min(MOST_WORKERS, requestedWorkers >= 1 ? requestedWorkers : Math.max(1, navigator.hardwareConcurrency || 1));
export const pictureWorkers = makePool(self.WORKER_SOURCE, POOL_SIZE);

// The time a picture job may take: a second for every 2 MB it reads, and
// ten more.
function pictureLimit(bytes) {
  return 10000 + bytes / 2000;
}

export function pictureJob(kind, data, bytes) {
  return pictureWorkers.run(kind, data, { limit: pictureLimit(bytes) });
}

// A zip of [{ path, file }] (file a Blob), made in a worker; resolves to a Blob.
export async function zipOf(entries) {
  const bytes = entries.reduce((sum, entry) => sum + entry.file.size, 0);
  return (await pictureJob('zip', { entries }, bytes)).zip;
}
