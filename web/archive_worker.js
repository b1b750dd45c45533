// The archive worker: 7-Zip (npm's 7z-wasm, 7-Zip 24.09 compiled to
// WebAssembly) lists and unpacks the archives and disk images a clip-art
// disk came in. The archive is read where it lies (a Blob mounted through
// WORKERFS, never copied whole); each member, once written, becomes a Blob
// of its own and leaves 7-Zip's memory file system, so that the worker
// holds one member at a time.
import SevenZip from '7z-wasm/7zz.umd.js';
import SEVENZIP_WASM from '7z-wasm/7zz.wasm';
import { instantiateFrom, serveJobs } from './worker_protocol.js';
import { startsAs7z, hasEncryptedList, entryFinder } from './worker_archive_files.js';

const compiledSevenZip = WebAssembly.compile(SEVENZIP_WASM);
const OUT = '/out/';

// A fresh 7-Zip whose every line of output goes to `onLine(line, isError)`.
async function sevenZip(onLine) {
  const program = await SevenZip({
    instantiateWasm: instantiateFrom(await compiledSevenZip),
    print: (line) => onLine(line, false),
    printErr: (line) => onLine(line, true),
    stdin: () => null,  // never a prompt: a password is given (and wrong)
  });
  program.FS.mkdir('/archive');
  return program;
}

// Mounts the archive under its own name where that is a plain file name,
// else "in", and gives its path: 7-Zip names the one member of a file
// compressed on its own after the file ("disk.tar" for "disk.tgz"), as it
// does on a disk. No name acts as a switch (the path starts "/archive/")
// or as a wildcard.
function mountArchive(program, blob, name) {
  const plain = name && name !== '.' && name !== '..' && !/[/*?]/.test(name);
  program.FS.mount(program.WORKERFS, { blobs: [{ name: plain ? name : 'in', data: blob }] }, '/archive');
  return '/archive/' + (plain ? name : 'in');
}

// 7-Zip's technical listing (-slt): blocks of "Key = Value" lines, the
// archive's own first, then one per entry after a line of dashes.
function parseListing(text) {
  const [head, ...rest] = text.split('\n----------\n');
  const block = (lines) => {
    const fields = {};
    for (const line of lines.split('\n')) {
      const cut = line.indexOf(' = ');
      if (cut > 0) fields[line.slice(0, cut)] = line.slice(cut + 3);
    }
    return fields;
  };
  const problems = [];
  const headLines = head.split('\n');
  headLines.forEach((line, i) => {
    if (line === 'ERRORS:' || line === 'WARNINGS:') {
      for (let j = i + 1; j < headLines.length && headLines[j].trim() && !headLines[j].includes(' = '); ++j) problems.push(headLines[j].trim());
    }
  });
  const archive = block(head.slice(head.lastIndexOf('\n--\n') + 1));
  const entries = rest.join('\n----------\n').split('\n\n').map(block).filter((fields) => fields.Path !== undefined);
  return { type: archive.Type || null, problems, entries };
}

// The archive's entries: { index, path, size, folder, encrypted } each, its
// type as 7-Zip names it (null when 7-Zip cannot open it), and what 7-Zip
// found wrong with its headers. What 7-Zip says names the archive `name`,
// never the worker's own path to it.
async function list({ archive, name }) {
  let out = '';
  let err = '';
  const program = await sevenZip((line, isError) => {
    if (isError) err += line + '\n';
    else out += line + '\n';
  });
  const archivePath = mountArchive(program, archive, name);
  let status = 2;
  try {
    status = program.callMain(['l', '-slt', '-bsp0', '-sccUTF-8', '-p-', archivePath]);
  } catch {
    // 7-Zip gave up with an exception of its own: what it printed says why
  }
  const listing = parseListing(out);
  const entries = listing.entries.map((fields, index) => ({
    index,
    path: fields.Path,
    size: Number(fields.Size) || 0,
    folder: fields.Folder === '+' || /^D/.test(fields.Attributes || ''),
    encrypted: fields.Encrypted === '+',
    // A symbolic or hard link: a name for another file, not a file.
    link: /^\S*\s*l[rwx-]{9}$/.test((fields.Attributes || '').trim()) || Boolean(fields['Symbolic Link']) || Boolean(fields['Hard Link']),
  }));
  const opened = (listing.type !== null && status !== 2) || entries.length > 0;
  // A 7z whose list of files is itself encrypted cannot even be listed.
  const lockedList = entries.length === 0 && (/encrypted archive|Wrong password/i.test(err + out) || (await hasEncryptedList(archive)));
  // What 7-Zip knew the file for, even where it could not read its list.
  const knownAs = /Cannot open the file as \[(\w+)\] archive/.exec(err + out);
  const named = (text) => text.split(archivePath).join(name);  // the worker's own path to it never shown
  return { type: opened ? listing.type : null, problems: listing.problems.map(named), entries, said: named(err.trim()), lockedList,
    known: listing.type || (knownAs && knownAs[1]) || ((await startsAs7z(archive)) ? '7z' : null) };
}

// Unpacks the members `wanted` ([{ index, path, limit }] in the listing's
// order; `entries` is the whole listing). Each member's bytes are bounded
// by its `limit`, so a member larger than its archive says is refused, not
// held. Each member unpacked is sent at once ({ index, file }), so that
// what was unpacked is the page's even if the job is cut short; resolves
// to { members: [{ index, sent } or { index, problem }] }, `problem` 7-Zip's
// word on the member ({ said }) or how it was left out ({ how }), which
// pubcvt's rescue rules put in words (the job problems).
async function unpack({ archive, name, entries, wanted }, send) {
  const byIndex = new Map(wanted.map((member) => [member.index, { ...member, written: 0, over: false, problem: null, sent: false }]));
  const files = entries.filter((entry) => !entry.folder);
  let current = null;        // the member being written, or the last one closed
  // A member closed is sent once 7-Zip has gone on to the next or ended
  // without a word against it (it judges a member's checksum after closing it).
  let pending = null;

  function sendPending() {
    if (pending && !pending.member.problem) {
      send({ index: pending.member.index, file: pending.file });
      pending.member.sent = true;
    }
    pending = null;
  }

  const entryOf = entryFinder(files);

  const program = await sevenZip((line, isError) => {
    const error = isError && /^ERROR: (.*) : (.*)$/.exec(line);
    if (!error) return;
    const [, what, path] = error;
    // The member being written, else the first of that path not done.
    let member = current && !current.sent ? current : null;
    if (!member) member = [...byIndex.values()].find((m) => m.path === path && !m.problem && !m.sent);
    if (member) member.problem = { said: what };
  });
  const archivePath = mountArchive(program, archive, name);
  const FS = program.FS;
  const { open, write, close } = FS;
  FS.open = function (path, flags, mode) {
    const stream = open.call(FS, path, flags, mode);
    if (typeof path === 'string' && path.startsWith(OUT) && FS.isFile(stream.node.mode) && (stream.flags & 3) !== 0) {
      sendPending();
      const entry = entryOf(path);
      stream.member = entry ? byIndex.get(entry.index) || null : null;
      stream.unwanted = !stream.member;
      current = stream.member;
      if (current) current.size = 0;
    }
    return stream;
  };
  // A member's bytes go to one buffer of the largest member's size, kept
  // for the whole unpacking, and from there into a Blob of its own when
  // 7-Zip closes it: the worker never holds more than one member, and no
  // file in 7-Zip's file system grows (each step of growth a copy).
  const room = new Uint8Array(wanted.reduce((most, member) => Math.max(most, member.limit), 0));
  FS.write = function (stream, buffer, offset, length, position, canOwn) {
    if (stream.unwanted) return length;  // not asked for: its bytes are dropped as they come
    const member = stream.member;
    if (!member) return write.call(FS, stream, buffer, offset, length, position, canOwn);
    const at = position === undefined ? stream.position : position;
    if (at + length > member.limit) member.over = true;
    if (!member.over) {
      room.set(buffer.subarray(offset, offset + length), at);
      member.size = Math.max(member.size, at + length);
    }
    if (position === undefined) stream.position += length;
    return length;
  };
  FS.close = function (stream) {
    close.call(FS, stream);
    const member = stream.member;
    if (member && !member.over && !member.problem) {
      sendPending();
      pending = { member, file: new Blob([room.subarray(0, member.size)]) };
    }
  };
  FS.mkdir('/out');
  const status = program.callMain(['x', '-bsp0', '-bb0', '-sccUTF-8', '-p-', '-y', '-aoa', '-o/out', archivePath]);
  sendPending();
  const members = [];
  for (const member of byIndex.values()) {
    if (member.over) members.push({ index: member.index, problem: { how: 'over' } });
    else if (member.problem) members.push({ index: member.index, problem: member.problem });
    else if (member.sent) members.push({ index: member.index, sent: true });
    else members.push({ index: member.index, problem: { how: status === 0 ? 'missing' : 'failed' } });
  }
  return { members };
}

serveJobs({ list, unpack }, compiledSevenZip);
