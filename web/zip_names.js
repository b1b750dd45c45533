// Names of the files the page gives the user, alone or in a zip: names
// that any system can take out, Windows' too.

// Windows' names of devices, which no file may have, whatever its extension.
const DEVICE_NAME = /^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³]|CONIN\$|CONOUT\$)(\..*)?$/i;
const LONGEST_PART = 120;  // characters of one name in a path
const LONGEST_PATH = 240;  // characters of a whole path, within Windows' 260

// One name of a path made safe: a control character, one that Windows
// forbids (<>:"/\|?*) or a trailing dot or blank (which Windows drops) as
// "_", a device's name with "_" before it, and at most LONGEST_PART
// characters, its extension kept.
export function safeFileName(name) {
  let safe = Array.from(name, (c) => (c < ' ' || c === '\x7f' || '<>:"/\\|?*'.includes(c) ? '_' : c)).join('');
  safe = safe.replace(/[. ]+$/, (end) => '_'.repeat(end.length));
  if (DEVICE_NAME.test(safe)) safe = '_' + safe;
  const characters = Array.from(safe);
  if (characters.length > LONGEST_PART) {
    const dot = safe.lastIndexOf('.');
    const extension = dot > 0 && safe.length - dot <= 10 ? Array.from(safe.slice(dot)) : [];
    safe = characters.slice(0, LONGEST_PART - extension.length).join('') + extension.join('');
  }
  return safe;
}

// A zip entry's name that no unpacker takes out of its folder and any
// system can write. First what could act on a path is taken out of each
// part (a drive letter, "\\" as a separator), then the parts that climb or
// say nothing (".", "..", empty ones) are dropped: "C:../x.art" is
// "x.art", never "../x.art". Each part is then made safe (safeFileName),
// and a path too long loses folders from its start.
export function safeZipPath(path) {
  const parts = path.replace(/\\/g, '/').split('/').map((part) => part.replace(/^[A-Za-z]:/, ''))
    .filter((part) => part !== '' && part !== '.' && part !== '..').map(safeFileName);
  while (parts.length > 1 && parts.join('/').length > LONGEST_PATH) parts.shift();
  return parts.join('/');
}

// `path`, or, when `taken` (lower-case names) already has it, the same
// with " (2)", " (3)" ... before its extension; the name is then taken.
export function uniquePath(path, taken) {
  const dot = path.lastIndexOf('.');
  const slash = path.lastIndexOf('/');
  const [stem, extension] = dot > slash + 1 ? [path.slice(0, dot), path.slice(dot)] : [path, ''];
  let unique = path;
  for (let n = 2; taken.has(unique.toLowerCase()); ++n) unique = `${stem} (${n})${extension}`;
  taken.add(unique.toLowerCase());
  return unique;
}
