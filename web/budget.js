// The bytes the page holds of unpacked members, bounded as a whole: each
// member's from when it is set aside for an unpacking under way until the
// card, library or archive it went to is let go. Archives hold; pictures,
// libraries and archives release.
export const MEMBER_LIMIT = 64 * 1000 * 1000;
export const PAGE_LIMIT = 1000 * 1000 * 1000;

let held = 0;

export const bytesHeld = () => held;

// True when `bytes` more would keep the page within PAGE_LIMIT.
export const roomFor = (bytes) => held + bytes <= PAGE_LIMIT;

export function hold(bytes) {
  held += bytes;
}

export function release(bytes) {
  held -= bytes;
}
