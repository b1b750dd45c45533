// The page's one way into a program's memory (an emscripten module): bytes
// copied in, room made for what it fills, the call, and everything freed
// however the call ends; the records it fills read by the names of their
// fields, as the program lists them (web/page_records.cpp), never by
// position.
// Names as the program gives them ("picture_width") as the page's ("pictureWidth").
const camelCase = (name) => name.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());

export function programCalls(program) {
  const layouts = new Map();
  const types = (args) => args.map((arg) => (typeof arg === 'string' ? 'string' : 'number'));

  // The fields of the record `name`, checked against its size: four bytes each.
  function layout(name) {
    if (!layouts.has(name)) {
      const fields = program.ccall('page_record_fields', 'string', ['string'], [name]).split(' ').filter(Boolean);
      const size = program.ccall('page_record_size', 'number', ['string'], [name]);
      if (fields.length === 0 || size !== 4 * fields.length) throw new Error(`pubcvt's record ${name} is not the one the page reads`);
      layouts.set(name, fields.map(camelCase));
    }
    return layouts.get(name);
  }

  // Calls `call(...places)` with each of `inputs` (byte arrays) copied into
  // the program's memory and room of `room[i]` bytes made for each output,
  // the inputs' places first; frees them all once it ends (an async `call`
  // once its promise settles).
  function withMemory(inputs, room, call) {
    const places = [];
    const free = () => places.forEach((place) => program._free(place));
    // No room is address 0, which the program's memory starts with.
    const allocate = (size) => {
      const place = program._malloc(Math.max(1, size));
      if (!place) throw new Error(`pubcvt had no room for ${size} bytes`);
      places.push(place);
      return place;
    };
    let result;
    try {
      for (const bytes of inputs) program.HEAPU8.set(bytes, allocate(bytes.length));
      for (const size of room) allocate(size);
      result = call(...places);
    } catch (exception) {
      free();
      throw exception;
    }
    if (result instanceof Promise) return result.finally(free);
    free();
    return result;
  }

  // The fields of the record `record` at `place`, by name.
  function readRecord(record, place) {
    const values = program.HEAPU32.subarray(place >> 2, (place >> 2) + layout(record).length);
    return Object.fromEntries(layout(record).map((field, i) => [field, values[i]]));
  }

  return {
    layout,
    withMemory,
    readRecord,
    // `name(...args)` answering a number, or a string of the program's
    // that it keeps until its next call (copied out here).
    number: (name, ...args) => program.ccall(name, 'number', types(args), args),
    text: (name, ...args) => program.ccall(name, 'string', types(args), args),
    // `name(...args, place)` filling the record `record` at `place`: its fields.
    record: (record, name, ...args) => withMemory([], [4 * layout(record).length], (place) => {
      program.ccall(name, null, types(args).concat('number'), args.concat(place));
      return readRecord(record, place);
    }),
    // The `size` bytes at `place`, copied out; `bytes` copied to `place`.
    bytesAt: (place, size) => program.HEAPU8.slice(place, place + size),
    copyTo: (place, bytes) => program.HEAPU8.set(bytes, place),
  };
}
