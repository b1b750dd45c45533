// Names of the files the page puts into a zip for the user.
'use strict';

// A zip entry's name that no unpacker takes out of its folder. First what
// could act on a path is taken out of each part (a drive letter, control
// characters, "\\" as a separator), then the parts that climb or say
// nothing (".", "..", empty ones) are dropped: "C:../x.art" is "x.art",
// never "../x.art".
function safeZipPath(path) {
  return path.replace(/\\/g, '/').split('/')
    .map((part) => Array.from(part.replace(/^[A-Za-z]:/, ''), (c) => (c < ' ' || c === '\x7f' ? '_' : c)).join(''))
    .filter((part) => part !== '' && part !== '.' && part !== '..').join('/');
}

// `path`, or, when `taken` (lower-case names) already has it, the same
// with " (2)", " (3)" ... before its extension; the name is then taken.
function uniquePath(path, taken) {
  const dot = path.lastIndexOf('.');
  const slash = path.lastIndexOf('/');
  const [stem, extension] = dot > slash + 1 ? [path.slice(0, dot), path.slice(dot)] : [path, ''];
  let unique = path;
  for (let n = 2; taken.has(unique.toLowerCase()); ++n) unique = `${stem} (${n})${extension}`;
  taken.add(unique.toLowerCase());
  return unique;
}
