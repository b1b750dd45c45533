// What the engine's tests share. Hostile inputs made small: a zip writer that stores one deflated stream
// under many names (repeated members), so that a gigabyte of pictures is a
// file of kilobytes, and names no archiver would write ("../A.ART").
import { deflateRawSync, crc32 } from 'node:zlib';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { work } from './support.mjs';

// A zip of [{ name, bytes }] or [{ name, same }] (the member `same` names
// again: its stream and sizes, not a second copy of its bytes), each
// member deflated.
export function repeatedZip(members) {
  const locals = [];
  const centrals = [];
  const streams = new Map();
  let offset = 0;
  for (const member of members) {
    const name = Buffer.from(member.name, 'utf8');
    if (!streams.has(member.same || member.name)) {
      const bytes = member.bytes;
      streams.set(member.name, { data: deflateRawSync(bytes, { level: 9 }), crc: crc32(bytes), size: bytes.length });
    }
    const { data, crc, size } = streams.get(member.same || member.name);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(0x0800, 6);  // names in UTF-8
    local.writeUInt16LE(8, 8);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(size, 22);
    local.writeUInt16LE(name.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(0x0800, 8);
    central.writeUInt16LE(8, 10);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(data.length, 20);
    central.writeUInt32LE(size, 24);
    central.writeUInt16LE(name.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, name, data);
    centrals.push(central, name);
    offset += local.length + name.length + data.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(members.length, 8);
  end.writeUInt16LE(members.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

// An ART picture of `width` by `height` pixels, every one black (a stored
// 0 bit is black) or, with `white`, every one white.
export function plainArt(width, height, white = false) {
  const rowLength = (width + 7) >> 3;
  const stride = rowLength + (rowLength & 1);
  const bytes = new Uint8Array(8 + stride * height);
  if (white) bytes.fill(0xff, 8);
  bytes.set([0, 0, width & 255, width >> 8, 0, 0, height & 255, height >> 8]);
  return bytes;
}

// The page thread's longest task, measured in it: where the browser times
// its tasks (Chromium's long tasks, those over 50 ms), the longest of
// them; elsewhere the longest time between two turns of a timer due
// every 5 ms. Started by `startStallWatch`, read as window.longestStall.
export function startStallWatch() {
  window.longestStall = 0;
  if (PerformanceObserver.supportedEntryTypes.includes('longtask')) {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longestStall = Math.max(window.longestStall, entry.duration);
    }).observe({ type: 'longtask' });
    return;
  }
  let last = performance.now();
  setInterval(() => {
    const now = performance.now();
    window.longestStall = Math.max(window.longestStall, now - last - 5);
    last = now;
  }, 5);
}

// Every blob: address the page makes or revokes, counted from its first
// script on (for openPage's beforeLoad): window.liveBlobUrls.
export function countUrls() {
  window.liveBlobUrls = new Set();
  const { createObjectURL, revokeObjectURL } = URL;
  URL.createObjectURL = (blob) => {
    const url = createObjectURL(blob);
    window.liveBlobUrls.add(url);
    return url;
  };
  URL.revokeObjectURL = (url) => {
    window.liveBlobUrls.delete(url);
    revokeObjectURL(url);
  };
}

// A fresh folder of files ({ path: bytes }) for an archiver to take.
export function folderOf(name, files) {
  const dir = join(work, name);
  rmSync(dir, { recursive: true, force: true });
  for (const [path, bytes] of Object.entries(files)) {
    mkdirSync(join(dir, path, '..'), { recursive: true });
    writeFileSync(join(dir, path), bytes);
  }
  return dir;
}
