// What the archive worker knows of an archive's files beyond 7-Zip's
// words: a 7z whose list of files is encrypted, and which entry of the
// listing each file 7-Zip writes is.

const SEVEN_ZIP_START = [0x37, 0x7a, 0xbc, 0xaf, 0x27, 0x1c];
const START_HEADER = 32;  // bytes: the signature, version, CRC, and where the last header lies

const isSevenZipStart = (bytes) => SEVEN_ZIP_START.every((byte, i) => bytes[i] === byte);

// True for a Blob that starts as a 7z archive does.
export async function startsAs7z(archive) {
  return isSevenZipStart(new Uint8Array(await archive.slice(0, SEVEN_ZIP_START.length).arrayBuffer()));
}

// True for a 7z archive whose list of files is encrypted: its last
// header (found from the start header) is an encoded one (0x17) whose
// coder is AES (06 F1 07 01). 7-Zip itself stops at it with an exception.
// A file that ends inside its start header has no such list.
export async function hasEncryptedList(archive) {
  const start = new Uint8Array(await archive.slice(0, START_HEADER).arrayBuffer());
  if (start.length < START_HEADER || !isSevenZipStart(start)) return false;
  const view = new DataView(start.buffer);
  const at = START_HEADER + Number(view.getBigUint64(12, true));
  const size = Math.min(Number(view.getBigUint64(20, true)), 4096);
  const header = new Uint8Array(await archive.slice(at, at + size).arrayBuffer());
  return header[0] === 0x17 && header.some((_, i) => header[i] === 0x06 && header[i + 1] === 0xf1 && header[i + 2] === 0x07 && header[i + 3] === 0x01);
}

// Which entry of `files` (the listing's files, in its order) each output
// file is, asked in the order 7-Zip writes them. 7-Zip writes the entries
// in the listing's order, each under its path made safe ("../A.ART" as
// "A.ART", where another member may be written too), and makes no file of
// some (links): the output is the next entry after the last one opened
// whose name is the file's, else simply the next. Never the first of that
// name: two members of one name are two members. (A file missed by name
// leaves the search where it was; the scan of names costs the listing
// once in all, for a 7-Zip that writes in order.) Null past the last.
export function entryFinder(files) {
  const baseName = (path) => path.slice(path.lastIndexOf('/') + 1);
  let next = 0;  // files before it are behind the last one opened
  return (path) => {
    const name = baseName(path);
    let at = next;
    while (at < files.length && baseName(files[at].path) !== name) ++at;
    if (at === files.length) at = next;
    if (at >= files.length) return null;
    next = at + 1;
    return files[at];
  };
}
