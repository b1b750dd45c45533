// A plain sentence beside pubcvt's error line, from what the file is: the
// ART header's figures come from pubcvt itself (page_facts.cpp), the other
// kinds of file from their first bytes.

const KINDS = [
  [[0x89, 0x50, 0x4e, 0x47], 'a PNG picture'],
  [[0x47, 0x49, 0x46, 0x38], 'a GIF picture'],
  [[0xff, 0xd8, 0xff], 'a JPEG picture'],
  [[0x42, 0x4d], 'a BMP picture'],
  [[0x49, 0x49, 0x2a, 0x00], 'a TIFF picture'],
  [[0x4d, 0x4d, 0x00, 0x2a], 'a TIFF picture'],
  [[0x50, 0x4b, 0x03, 0x04], 'a ZIP archive'],
  [[0x25, 0x50, 0x44, 0x46], 'a PDF document'],
];

function fileKind(bytes) {
  for (const [magic, kind] of KINDS) {
    if (magic.every((b, i) => bytes[i] === b)) return kind;
  }
  const text = bytes.subarray(0, 512).every((b) => b === 9 || b === 10 || b === 13 || (b >= 32 && b < 127));
  return text ? 'a text file' : null;
}

// `head` is the file's first bytes (up to 512), `size` its size, `facts`
// pubcvt's reading of its header (see pubcvtRules).
export function plainSentence(name, head, size, facts) {
  if (size === 0) return `${name} is empty (0 bytes)`;
  const kind = facts.isArt ? null : fileKind(head);
  if (kind) return `${name} is ${kind}, not a First Publisher ART picture`;
  if (size < 8) return `${name} is shorter than an ART picture's 8-byte header (${size} bytes)`;
  if (!facts.isArt) return `${name} does not start as a First Publisher ART picture does`;
  if (facts.width === 0) return 'the header says the picture is 0 pixels wide';
  if (facts.height === 0) return 'the header says the picture is 0 rows tall';
  if (facts.rows < facts.height) return `the file ends inside the picture: ${facts.rows} of its ${facts.height} rows are there`;
  return null;
}
