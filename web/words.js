// The page's words for numbers and names, the same wherever they show.

export function sizeText(bytes) {
  if (bytes < 1000) return `${bytes} bytes`;
  if (bytes < 1000000) return `${(bytes / 1000).toFixed(1)} kB`;
  return `${(bytes / 1000000).toFixed(1)} MB`;
}

// "1 ART picture", "2 ART pictures".
export const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;
