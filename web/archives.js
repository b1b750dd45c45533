// Archives, disk images and dropped folders: their members taken as if
// their folders were dropped (ART pictures, SDR/SHP pairs, archives inside
// them up to 3 deep), each member on its own: one that cannot be read is
// left out with a sentence, every other one is taken. What the page holds
// of unpacked members is bounded as a whole.
import { ui, element, showClearable } from './view.js';
import { JobFailure } from './pool.js';
import { archiveJob } from './archive_jobs.js';
import { MEMBER_LIMIT, roomFor, hold, release } from './budget.js';
import { plural } from './words.js';
import { addPictures, leavePictureOut, showProgress } from './pictures.js';
import { addLibraries } from './libraries.js';

const DEEPEST = 3;  // a dropped archive is 1 deep, one inside it 2
// The names of archives and disk images, which the choosers and the
// installed page's file handlers offer too.
export const ARCHIVE_EXTENSIONS = ['zip', 'lzh', 'lha', 'exe', 'img', 'ima', 'dsk', 'vfd', '7z', 'arj', 'cab', 'rar', 'iso', 'tar', 'tgz', 'tbz', 'tbz2',
  'txz', 'taz', 'gz', 'bz2', 'xz', 'wim', 'swm', 'vhd', 'cpio'];
const ARCHIVE_NAME = new RegExp(`\\.(${ARCHIVE_EXTENSIONS.join('|')})$`, 'i');
// The containers 7-Zip opens (its names for them): archives, compressed
// files, disk and disc images. Anything else 7-Zip reads (a program's
// sections, a picture's parts) is no archive to the page.
const ARCHIVE_TYPES = new Set(['zip', '7z', 'Lzh', 'Arj', 'Cab', 'Rar', 'Rar5', 'tar', 'gzip', 'bzip2', 'xz', 'Z', 'lzma', 'zstd', 'wim',
  'Cpio', 'Ar', 'Rpm', 'Xar', 'Dmg', 'Nsis', 'Chm', 'Compound', 'Split', 'FAT', 'NTFS', 'Ext', 'HFS', 'APFS', 'SquashFS', 'CramFS', 'Iso',
  'Udf', 'MBR', 'GPT', 'APM', 'VHD', 'VHDX', 'VMDK', 'VDI', 'QCOW', 'Sparse']);

// An archive or disk image known by its first bytes, whatever its name: [offset, bytes].
const ARCHIVE_MAGIC = [
  [0, [0x50, 0x4b, 0x03, 0x04]], [0, [0x50, 0x4b, 0x05, 0x06]], [0, [0x37, 0x7a, 0xbc, 0xaf, 0x27, 0x1c]],
  [0, [0x52, 0x61, 0x72, 0x21, 0x1a, 0x07]], [0, [0x4d, 0x53, 0x43, 0x46]], [0, [0x60, 0xea]], [0, [0x1f, 0x8b]], [0, [0x1f, 0x9d]],
  [0, [0x42, 0x5a, 0x68]], [0, [0xfd, 0x37, 0x7a, 0x58, 0x5a, 0x00]], [0, [0x4d, 0x53, 0x57, 0x49, 0x4d, 0, 0, 0]],
  [257, [0x75, 0x73, 0x74, 0x61, 0x72]], [32769, [0x43, 0x44, 0x30, 0x30, 0x31]], [2, [0x2d, 0x6c, 0x68]], [2, [0x2d, 0x6c, 0x7a]],
];
const MAGIC_BYTES = 32774;

// True when the file (a Blob) is an archive or disk image by its bytes: a
// known signature, or a DOS boot sector (a jump, then 55 AA at its end).
export async function isArchiveBytes(file) {
  const head = new Uint8Array(await file.slice(0, MAGIC_BYTES).arrayBuffer());
  if (ARCHIVE_MAGIC.some(([at, magic]) => magic.every((byte, i) => head[at + i] === byte))) return true;
  return (head[0] === 0xeb || head[0] === 0xe9) && head[510] === 0x55 && head[511] === 0xaa;
}

export const isArchiveName = (name) => ARCHIVE_NAME.test(name);
const isMacResource = (path) => /(^|\/)__MACOSX\//.test(path) || /(^|\/)\._[^/]*$/.test(path);

function memberKind(name) {
  if (/\.art$/i.test(name)) return 'picture';
  if (/\.(sdr|shp)$/i.test(name)) return 'library';
  if (ARCHIVE_NAME.test(name)) return 'archive';
  return 'other';
}

// A file compressed on its own (gzip, bzip2, xz ...) is one member named
// after the file ("disk" for "disk.tgz"), an archive most often: such a
// member is opened as one unless its name says it is a picture or library.
const COMPRESSED_FILES = new Set(['gzip', 'bzip2', 'xz', 'Z', 'lzma', 'zstd']);
const kindIn = (name, streamed) => (streamed && memberKind(name) === 'other' ? 'archive' : memberKind(name));

// What the user dropped that `label` is in: "DISK1" for "DISK1.zip/A.ZIP" or "DISK1/".
const dropName = (label) => label.split('/')[0].replace(/\.[^.]*$/, '');

// An archive's note: one line of what was taken, its lines on what was
// left out folded under it (ten disks are ten lines), in the failures' red.
function archiveNote(label) {
  const note = element('details', { className: 'archive' });
  note.append(element('summary', { className: 'archive-summary', textContent: `${label}: opening` }));
  ui.archiveNotes.append(note);
  showClearable();
  return note;
}

function noteLine(note, text) {
  note.classList.add('has-lines');
  const line = element('p', { className: 'error', textContent: text });
  note.append(line);
  return line;
}

// The note's first line from its counts: { pictures, libraries, archives, others, leftOut }.
function showCounts(note, label, counts) {
  const taken = [[counts.pictures, 'ART picture', 'ART pictures'], [counts.libraries, 'library file', 'library files'],
    [counts.archives, 'archive', 'archives']].filter(([count]) => count > 0).map(([count, one, many]) => plural(count, one, many));
  const parts = [taken.length ? taken.join(', ') + ' taken' : 'nothing taken'];
  if (counts.others) parts.push(plural(counts.others, 'other file', 'other files') + ' skipped');
  const summary = note.firstChild;
  summary.textContent = `${label}: ${parts.join('; ')}`;
  if (counts.leftOut) summary.append('; ', element('span', { className: 'left-out', textContent: counts.leftOut + ' left out' }));
}

// `label` inside `outer`: "DISK1.zip/A.ZIP", and "DISK1/A.ZIP" for a folder's.
const innerLabel = (outer, path) => `${outer.replace(/\/$/, '')}/${path}`;

// "Clear the pictures" takes the archives' notes too, and ends the
// unpacking of every archive still being opened: nothing of it is taken or held.
export function clearNotes() {
  for (const note of ui.archiveNotes.children) if (note.cancel) note.cancel.abort();
  ui.archiveNotes.replaceChildren();
  showClearable();
}

// Takes members [{ path, source, held }] found in `label` (`folder` is
// where its own folder starts), says in `note` what was taken, skipped and
// refused ([{ path, reason }]), and opens the archives among them.
function takeMembers({ note, label, folder, depth, streamed = false }, members, { skipped = 0, refused = [] } = {}) {
  const pictures = [];
  const libraries = [];
  const archives = [];
  for (const member of members) {
    const cut = member.path.lastIndexOf('/');
    const found = { name: member.path.slice(cut + 1), folder: folder + member.path.slice(0, cut + 1), source: member.source, held: member.held,
      drop: dropName(label) };
    const kind = kindIn(found.name, streamed);
    if (kind === 'picture') pictures.push(found);
    else if (kind === 'library') libraries.push(found);
    else if (kind === 'archive') archives.push({ ...found, path: member.path });
    else skipped += 1;
  }
  const counts = { pictures: pictures.length, libraries: libraries.length, archives: archives.length, others: skipped, leftOut: refused.length };
  showCounts(note, label, counts);
  for (const { path, reason } of refused) {
    const line = noteLine(note, `${folder}${path} ${reason}`);
    if (memberKind(path) === 'picture') leavePictureOut({ path: folder + path, reason, line });
  }
  addPictures(pictures);
  showProgress();  // its pictures left out are counted, and the batch is not done while its pictures come
  addLibraries(libraries);
  // An archive that turns out to be none (a program, say) is one of this note's other files.
  const outer = { note, label, counts };
  for (const archive of archives) {
    openArchive(archive.source, innerLabel(label, archive.path), archive.folder + archive.name + '/', depth + 1, archive.held, outer);
  }
}

// Which listed members to unpack, in the listing's order, and which are
// refused before a byte is unpacked: the Mac's resource files are skipped
// quietly, other files counted, the bounds kept for the page as a whole.
function chooseMembers(files, depth, streamed) {
  const wanted = [];
  const refused = [];
  let skipped = 0;
  let reserved = 0;
  for (const entry of files) {
    const kind = kindIn(entry.path, streamed);
    if (isMacResource(entry.path)) continue;
    if (kind === 'other') ++skipped;
    else if (entry.link) refused.push({ path: entry.path, reason: 'is a link (a name for another file), not a file: left out' });
    else if (entry.encrypted) refused.push({ path: entry.path, reason: 'is encrypted' });
    else if (kind === 'archive' && depth >= DEEPEST) refused.push({ path: entry.path, reason: `is an archive inside ${DEEPEST} others: not opened` });
    else if (entry.size > MEMBER_LIMIT) refused.push({ path: entry.path, reason: 'is larger than 64 MB' });
    else {
      const limit = entry.size > 0 ? entry.size : MEMBER_LIMIT;  // a size the archive does not give is bounded all the same
      if (!roomFor(reserved + limit)) {
        refused.push({ path: entry.path, reason: 'would take the page past 1 GB of unpacked files' });
      } else {
        reserved += limit;
        wanted.push({ index: entry.index, path: entry.path, limit });
      }
    }
  }
  return { wanted, refused, skipped, reserved };
}

// Why 7-Zip could not list an archive, as the page says it.
function unlisted(label, listing) {
  if (listing.lockedList) return `${label} is encrypted, its list of files too: nothing in it can be read without its password`;
  if (listing.known && ARCHIVE_TYPES.has(listing.known)) {
    return `${label} is damaged: its list of files cannot be read` + (listing.problems.length ? ` (7-Zip: ${listing.problems.join(', ')})` : '');
  }
  return `${label} is not an archive or disk image the page can read` + (listing.said ? ` (7-Zip: ${listing.said})` : '');
}

// Lists and unpacks one archive (a Blob) in the archive workers. `held` is
// what the page holds of it (an archive found in another), given back once
// its members are out; `outer` is the note of the archive it was found in
// ({ note, label, counts }), where it is counted as an other file should
// it be no archive (its own note, hidden till then, goes). Clear cancels
// it (its note's `cancel`): its jobs end, and nothing it unpacked is
// taken or held.
export async function openArchive(source, label, folder, depth, held = 0, outer = null) {
  const note = archiveNote(label);
  note.hidden = outer !== null;
  const cancel = new AbortController();
  note.cancel = cancel;
  const unpacked = new Map();  // listing index -> Blob, as the worker sends them
  let reserved = 0;
  try {
    const listing = await archiveJob('list', { archive: source, name: label.slice(label.lastIndexOf('/') + 1) }, source.size, { signal: cancel.signal });
    if (!ARCHIVE_TYPES.has(listing.type) && outer && !listing.lockedList && !(listing.known && ARCHIVE_TYPES.has(listing.known))) {
      outer.counts.archives -= 1;
      outer.counts.others += 1;
      showCounts(outer.note, outer.label, outer.counts);
      note.remove();
      return;
    }
    note.hidden = false;
    if (!ARCHIVE_TYPES.has(listing.type)) {
      note.firstChild.textContent = `${label}: not opened`;
      noteLine(note, unlisted(label, listing));
      return;
    }
    const files = listing.entries.filter((entry) => !entry.folder);
    const streamed = COMPRESSED_FILES.has(listing.type);
    const chosen = chooseMembers(files, depth, streamed);
    const { wanted, refused, skipped } = chosen;
    reserved = chosen.reserved;
    hold(reserved);
    let result = null;
    try {
      result = await archiveJob('unpack', { archive: source, entries: files, wanted }, source.size + reserved,
        { members: files.length, signal: cancel.signal, onPiece: ({ index, file }) => unpacked.set(index, file) });
    } catch (failure) {
      // Cut short (its time ran out, its worker died): what it unpacked is
      // taken, and one line says what was not.
      if (!(failure instanceof JobFailure) || cancel.signal.aborted) throw failure;
      const rest = wanted.filter((member) => !unpacked.has(member.index));
      const line = rest.length ? noteLine(note, `${plural(rest.length, 'member', 'members')} of ${label} not unpacked: ${failure.message}`) : null;
      for (const { path } of rest) {
        if (memberKind(path) === 'picture') leavePictureOut({ path: folder + path, reason: 'not unpacked: ' + failure.message, line });
      }
    }
    const problems = new Map(result ? result.members.filter((member) => member.problem).map((member) => [member.index, member.problem]) : []);
    const members = [];
    for (const member of wanted) {
      const file = unpacked.get(member.index);
      if (problems.has(member.index)) {
        refused.push({ path: member.path, reason: problems.get(member.index) });
      } else if (file) {
        hold(file.size);
        members.push({ path: member.path, source: file, held: file.size });
      }
    }
    release(reserved);
    reserved = 0;
    takeMembers({ note, label, folder, depth, streamed }, members, { skipped, refused });
    if (listing.problems.length) noteLine(note, `${label} is damaged (7-Zip: ${listing.problems.join(', ')}): what could be read is taken`);
  } catch (failure) {
    if (!(failure instanceof JobFailure)) throw failure;
    note.hidden = false;
    if (!cancel.signal.aborted) {
      note.firstChild.textContent = `${label}: could not be opened`;
      noteLine(note, `${label} could not be opened as an archive: ${failure.message}`);
    }
  } finally {
    release(reserved);
    unpacked.clear();
    note.cancel = null;
    release(held);
  }
}

// A dropped folder, read as an archive is: [{ path, source }] below
// `folder`, in the order of their names (a file system gives them in its
// own), numbers by their value: P9 before P10.
const byPath = new Intl.Collator('en', { numeric: true, sensitivity: 'base' });

export function takeFolder(folder, files) {
  const note = archiveNote(folder);
  const members = files.filter((file) => !isMacResource(file.path)).sort((a, b) => byPath.compare(a.path, b.path));
  takeMembers({ note, label: folder, folder, depth: 1 }, members.map((file) => ({ ...file, held: 0 })));
}
