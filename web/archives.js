// Archives, disk images and dropped folders: their members taken as if
// their folders were dropped (ART pictures, SDR/SHP pairs, archives inside
// them up to 3 deep), each member on its own: one that cannot be read is
// left out with a sentence, every other one is taken. What the page holds
// of unpacked members is bounded as a whole.
import { ui, element, showClearable } from './view.js';
import { JobFailure } from './pool.js';
import { archiveJob } from './archive_jobs.js';
import { pictureJob } from './picture_jobs.js';
import { bytesHeld, hold, release } from './budget.js';
import { plural } from './words.js';
import { addPictures, leavePictureOut, leaveOtherOut, showProgress } from './pictures.js';
import { addLibraries } from './libraries.js';

// The names of archives and disk images, which the choosers and the
// installed page's file handlers offer too: pubcvt's rescue rules' own.
export { ARCHIVE_EXTENSIONS } from 'built:page_facts.js';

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

// Takes members [{ path, kind, source, held }] found in `label` (`folder`
// is where its own folder starts, `drop` the name of what the user
// dropped), says in `note` what was taken, skipped and refused
// ([{ path, kind, reason }]), and opens the archives among them. What each
// member is, is pubcvt's rescue rules' word (the jobs choose and kinds).
function takeMembers({ note, label, folder, depth, drop }, members, { skipped = 0, refused = [] } = {}) {
  const pictures = [];
  const libraries = [];
  const archives = [];
  for (const member of members) {
    const cut = member.path.lastIndexOf('/');
    const found = { name: member.path.slice(cut + 1), folder: folder + member.path.slice(0, cut + 1), source: member.source, held: member.held, drop,
      library: member.library };
    if (member.kind === 'picture') pictures.push(found);
    else if (member.kind === 'library') libraries.push(found);
    else if (member.kind === 'archive') archives.push({ ...found, path: member.path });
    else skipped += 1;
  }
  const counts = { pictures: pictures.length, libraries: libraries.length, archives: archives.length, others: skipped, leftOut: refused.length };
  showCounts(note, label, counts);
  for (const { path, kind, reason } of refused) {
    const line = noteLine(note, `${folder}${path} ${reason}`);
    if (kind === 'picture') leavePictureOut({ path: folder + path, reason, line, drop });
    else leaveOtherOut({ path: folder + path, reason, drop });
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

// Which listed members to unpack and which are refused, the bounds kept
// for the page as a whole: one choice at a time, each asked once the bytes
// set aside by the one before are held, so that no two archives opened at
// once take the page past its bound between them. Resolves to the choice
// (see the job choose), its bytes already held.
let choosing = Promise.resolve();

function chooseMembers(data) {
  const turn = choosing.then(async () => {
    const chosen = await pictureJob('choose', { ...data, held: bytesHeld() }, 0);
    hold(chosen.reserved);
    return chosen;
  });
  choosing = turn.catch(() => {});
  return turn;
}

// Why 7-Zip could not list an archive, as the page says it after its name.
function unlisted(listing, knownContainer) {
  if (listing.lockedList) return 'is encrypted, its list of files too: nothing in it can be read without its password';
  if (knownContainer) {
    return 'is damaged: its list of files cannot be read' + (listing.problems.length ? ` (7-Zip: ${listing.problems.join(', ')})` : '');
  }
  return 'is not an archive or disk image the page can read' + (listing.said ? ` (7-Zip: ${listing.said})` : '');
}

// An archive not opened: its note's line, and its line of NOT CONVERTED.txt.
function notOpened(note, label, why, drop = null) {
  noteLine(note, `${label} ${why}`);
  leaveOtherOut({ path: label, why, drop });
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
    const name = label.slice(label.lastIndexOf('/') + 1);
    const listing = await archiveJob('list', { archive: source, name }, source.size, { signal: cancel.signal });
    const files = listing.entries.filter((entry) => !entry.folder);
    const chosen = await chooseMembers({ files, depth, type: listing.type, known: listing.known, folder, label });
    reserved = chosen.reserved;
    if (cancel.signal.aborted) return;
    if (!chosen.container && outer && !listing.lockedList && !chosen.knownContainer) {
      outer.counts.archives -= 1;
      outer.counts.others += 1;
      showCounts(outer.note, outer.label, outer.counts);
      note.remove();
      return;
    }
    note.hidden = false;
    if (!chosen.container) {
      note.firstChild.textContent = `${label}: not opened`;
      notOpened(note, label, unlisted(listing, chosen.knownContainer), chosen.drop);
      return;
    }
    const { wanted, refused, skipped, drop } = chosen;
    let result = null;
    try {
      result = await archiveJob('unpack', { archive: source, name, entries: files, wanted }, source.size + reserved,
        { members: files.length, signal: cancel.signal, onPiece: ({ index, file }) => unpacked.set(index, file) });
    } catch (failure) {
      // Cut short (its time ran out, its worker died): what it unpacked is
      // taken, and one line says what was not.
      if (!(failure instanceof JobFailure) || cancel.signal.aborted) throw failure;
      const rest = wanted.filter((member) => !unpacked.has(member.index));
      const line = rest.length ? noteLine(note, `${plural(rest.length, 'member', 'members')} of ${label} not unpacked: ${failure.message}`) : null;
      const reason = 'not unpacked: ' + failure.message;
      for (const { path, kind } of rest) if (kind === 'picture') leavePictureOut({ path: folder + path, reason, line, drop });
    }
    const left = result ? result.members.filter((member) => member.problem) : [];
    const sentences = left.length ? (await pictureJob('problems', { problems: left.map((member) => member.problem) }, 0)).sentences : [];
    if (cancel.signal.aborted) return;
    const problems = new Map(left.map((member, i) => [member.index, sentences[i]]));
    const members = [];
    for (const member of wanted) {
      const file = unpacked.get(member.index);
      if (problems.has(member.index)) {
        refused.push({ path: member.path, kind: member.kind, reason: problems.get(member.index) });
      } else if (file) {
        hold(file.size);
        members.push({ path: member.path, kind: member.kind, library: member.library, source: file, held: file.size });
      }
    }
    release(reserved);
    reserved = 0;
    takeMembers({ note, label, folder, depth, drop }, members, { skipped, refused });
    if (listing.problems.length) noteLine(note, `${label} is damaged (7-Zip: ${listing.problems.join(', ')}): what could be read is taken`);
  } catch (failure) {
    if (!(failure instanceof JobFailure)) throw failure;
    note.hidden = false;
    if (!cancel.signal.aborted) {
      note.firstChild.textContent = `${label}: could not be opened`;
      notOpened(note, label, `could not be opened as an archive: ${failure.message}`);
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

export async function takeFolder(folder, files) {
  const note = archiveNote(folder);
  let named;
  try {
    named = await kindsInTurn(files.map((file) => file.path), folder, folder);
  } catch (failure) {
    if (!(failure instanceof JobFailure)) throw failure;
    note.firstChild.textContent = `${folder}: could not be read`;
    noteLine(note, `${folder} could not be read: ${failure.message}`);
    return;
  }
  const members = files.map((file, i) => ({ ...file, ...named.kinds[i], held: 0 })).filter((file) => !file.mac).sort((a, b) => byPath.compare(a.path, b.path));
  takeMembers({ note, label: folder, folder, depth: 1, drop: named.drop }, members);
}

// What files dropped are, by their names below `folder` ([{ kind,
// library, mac }], see the job kinds), and the drop's name for `label`:
// asked one drop at a time, so that drops are taken in the order they came.
let kindsAsked = Promise.resolve();

export function kindsInTurn(paths, folder, label) {
  const turn = kindsAsked.then(() => pictureJob('kinds', { paths, folder, label }, 0));
  kindsAsked = turn.catch(() => {});
  return turn;
}
