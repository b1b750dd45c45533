// The page's words for numbers and names, the same wherever they show.

export function sizeText(bytes) {
  if (bytes < 1000) return plural(bytes, 'byte', 'bytes');
  if (bytes < 1000000) return `${(bytes / 1000).toFixed(1)} kB`;
  return `${(bytes / 1000000).toFixed(1)} MB`;
}

// "1 ART picture", "2 ART pictures".
export const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;

// A name with each control or format character (a direction mark, say)
// shown as its code, "<U+202E>": what its characters are, not what they do.
export const plainName = (text) => Array.from(text, (c) => (/[\p{Cc}\p{Cf}]/u.test(c) ? `<U+${c.codePointAt(0).toString(16).toUpperCase()}>` : c)).join('');
