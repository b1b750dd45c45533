// What every worker of the page shares: how it takes jobs and answers
// them. A job is { id, kind, ...data }; the answer is { id, result } or
// { id, failure }, with the result's `transfer` list (ArrayBuffers and
// ImageBitmaps) moved to the page, never copied.

// A compiled WebAssembly module given to an emscripten factory, so that a
// program is compiled once per worker and only instantiated for each run.
export function instantiateFrom(compiled) {
  return (imports, receive) => {
    WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
    return {};
  };
}

// Answers the page's jobs with `jobs[kind](data, send)`, one at a time,
// and tells the page once `ready` (the worker's programs compiled)
// resolves. A job may `send(piece, transfer)` parts of its result before
// its end, so that what it did is the page's even if it is cut short.
export function serveJobs(jobs, ready) {
  ready.then(() => self.postMessage({ ready: true }));
  self.onmessage = async ({ data }) => {
    const send = (piece, transfer = []) => self.postMessage({ id: data.id, piece }, transfer);
    try {
      const { transfer = [], ...result } = await jobs[data.kind](data, send);
      self.postMessage({ id: data.id, result }, transfer);
    } catch (exception) {
      self.postMessage({ id: data.id, failure: String(exception && exception.message ? exception.message : exception) });
    }
  };
}
