// The page's "Download all" for a drop against pubcvt-rescue's folder for
// the same files: disks made by their own tools (mkfs.fat and mtools,
// Info-ZIP's zip, jlha) and zips made hostile by Python's zipfile, each
// dropped on one page in turn. The page's zip, unpacked by Info-ZIP's
// unzip, holds the folder's files, name for name and byte for byte.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { ROOT, work, sameFile, openPage, upload, converted, archivesOpened, click, linkBytes, waitFor, waitForCount } from './support.mjs';

const RESCUE = process.env.PUBCVT_RESCUE;
const SAMPLE = join(ROOT, 'examples/sample.art');
const LIBRARY = join(ROOT, 'examples/PM/SAMPLE');
const made = join(work, 'rescue');

function shell(script, cwd = made) {
  execFileSync('/bin/sh', ['-c', script], { cwd, stdio: ['ignore', 'ignore', 'pipe'] });
}

// Python's zipfile writes the hostile zips, as the native tests make them.
function python(script) {
  execFileSync('/usr/bin/python3', ['-c', script], { cwd: made, stdio: ['ignore', 'ignore', 'pipe'] });
}

// The sample as a disk: CAT.ART, SUB/DOG.ART and the library in LIB/.
function sampleDisk() {
  shell(`mkdir -p disk/SUB disk/LIB && cp '${SAMPLE}' disk/CAT.ART && cp '${SAMPLE}' disk/SUB/DOG.ART && ` +
    `cp '${LIBRARY}.SDR' disk/LIB/SAMPLE.SDR && cp '${LIBRARY}.SHP' disk/LIB/SAMPLE.SHP && cp '${SAMPLE}' CAT.ART`);
}

// Sizes in a member's two headers set to `size`, whatever it holds.
const PATCH_SIZES = `
import struct
def patch(b, name, size):
  i = 0
  while True:
    i = b.find(b'PK\\x01\\x02', i)
    if i < 0: return
    n = struct.unpack_from('<H', b, i + 28)[0]
    if b[i + 46:i + 46 + n] == name.encode():
      struct.pack_into('<I', b, i + 24, size)
      struct.pack_into('<I', b, struct.unpack_from('<I', b, i + 42)[0] + 22, size)
    i += 4
`;

// Each case: its files (in `made`), made by `make`, and the page's choices
// as pubcvt's switches. `archives` is how many archive notes it ends with.
const CASES = [
  {
    files: ['FLOPPY.IMG'], archives: 1, libraries: 1, choices: { format: '/fg', reverse: true }, switches: ['/fg', '/v'],
    make: 'mkfs.fat -C -F 12 FLOPPY.IMG 1440 >/dev/null && mmd -i FLOPPY.IMG ::SUB ::LIB && mcopy -i FLOPPY.IMG disk/CAT.ART :: && ' +
      'mcopy -i FLOPPY.IMG disk/SUB/DOG.ART ::SUB && mcopy -i FLOPPY.IMG disk/LIB/SAMPLE.SDR disk/LIB/SAMPLE.SHP ::LIB',
  },
  // The same floppy under a name that says nothing: a disk by its bytes.
  { files: ['DISK1.BIN'], archives: 1, libraries: 1, choices: { format: '/fc' }, switches: ['/fc'], make: 'cp FLOPPY.IMG DISK1.BIN' },
  {
    files: ['DISK.ZIP'], archives: 1, libraries: 1, choices: { format: '/fw', x: '300' }, switches: ['/fw', '/x300'],
    make: 'cd disk && zip -q -r ../DISK.ZIP .',
  },
  {
    files: ['DISK.LZH'], archives: 1, libraries: 1, choices: { format: '/ft', y: '96' }, switches: ['/ft', '/y96'],
    make: 'cd disk && jlha aq ../DISK.LZH CAT.ART SUB/DOG.ART LIB/SAMPLE.SDR LIB/SAMPLE.SHP',
  },
  {
    // Three deep: DEEP.zip holds L2.ZIP, which holds L3.ZIP, which holds a
    // picture and a fourth archive, left shut.
    files: ['DEEP.zip'], archives: 3, choices: { format: '/fp' }, switches: ['/fp'],
    python: `import zipfile
art = open('CAT.ART', 'rb').read()
d = zipfile.ZipFile('L3.zip', 'w'); d.writestr('DEEP.ART', art); d.writestr('L4.ZIP', b'PK'); d.close()
for inner, outer in [('L3.zip', 'L2.zip'), ('L2.zip', 'DEEP.zip')]:
  z = zipfile.ZipFile(outer, 'w'); z.write(inner, inner.upper()); z.close()
`,
  },
  {
    // A member whose stored bytes no longer match its checksum, one whose
    // deflated data cannot be inflated, one that says less than it holds.
    files: ['DAMAGED.zip'], archives: 1, choices: { format: '/fi' }, switches: ['/fi'],
    python: `import zipfile
${PATCH_SIZES}
art = open('CAT.ART', 'rb').read()
z = zipfile.ZipFile('DAMAGED.zip', 'w')
z.writestr('CRC.ART', art, zipfile.ZIP_STORED)
z.writestr('BROKEN.ART', art, zipfile.ZIP_DEFLATED)
z.writestr('LIAR.ART', art, zipfile.ZIP_DEFLATED)
z.writestr('OK.ART', art, zipfile.ZIP_DEFLATED)
z.close()
b = bytearray(open('DAMAGED.zip', 'rb').read())
b[b.find(b'CRC.ART') + 7 + 1000] ^= 0x10
b[b.find(b'BROKEN.ART') + 10] |= 0x06
patch(b, 'LIAR.ART', 100)
open('DAMAGED.zip', 'wb').write(b)
`,
  },
  {
    files: ['SECRET.zip'], archives: 1, choices: { format: '/fb' }, switches: ['/fb'],
    make: 'cp CAT.ART LOCKED.ART && zip -q -P secret SECRET.zip LOCKED.ART && zip -q SECRET.zip CAT.ART',
  },
  // Nothing converts as a picture: a disk of a library alone, and a zip
  // whose one picture is encrypted.
  {
    files: ['LIBRARY.IMG'], archives: 1, pictures: 0, libraries: 1, choices: { format: '/fg' }, switches: ['/fg'],
    make: 'mkfs.fat -C -F 12 LIBRARY.IMG 1440 >/dev/null && mmd -i LIBRARY.IMG ::LIB && mcopy -i LIBRARY.IMG disk/LIB/SAMPLE.SDR disk/LIB/SAMPLE.SHP ::LIB',
  },
  {
    // Libraries pmicons refuses: a name file of no name, a shape file of no drawing.
    files: ['REFUSED.zip'], archives: 1, pictures: 0, libraries: 2, choices: { format: '/fn' }, switches: ['/fn'],
    make: `mkdir -p refused/LIB && : > refused/LIB/EMPTY.SDR && cp '${LIBRARY}.SHP' refused/LIB/EMPTY.SHP && cp '${LIBRARY}.SDR' refused/LIB/BLANK.SDR && ` +
      'head -c 1154 /dev/zero > refused/LIB/BLANK.SHP && cd refused && zip -q -r ../REFUSED.zip .',
  },
  {
    files: ['LOCKED.zip'], archives: 1, pictures: 1, choices: { format: '/fp' }, switches: ['/fp'],
    make: 'zip -q -P secret LOCKED.zip LOCKED.ART',
  },
  {
    // Names that climb out of the zip, the Mac's files, two members of one
    // name and a member that is no picture.
    files: ['HOSTILE.zip'], archives: 1, choices: { format: '/fr' }, switches: ['/fr'],
    python: `import zipfile
art = open('CAT.ART', 'rb').read()
z = zipfile.ZipFile('HOSTILE.zip', 'w')
for n in ['../../x.ART', '__MACOSX/._CAT.ART', '._CAT.ART', 'TWIN.ART', 'TWIN.ART', 'BAD.ART']:
  z.writestr(n, b'not a picture' if n == 'BAD.ART' else art)
z.close()
`,
  },
  {
    // A name file of 4 names beside 6 shapes: the icons are the names'.
    files: ['FEWER.zip'], archives: 1, libraries: 1, choices: { format: '/ft' }, switches: ['/ft'],
    make: `mkdir -p fewer && head -c 64 '${LIBRARY}.SDR' > fewer/FEWER.SDR && cp '${LIBRARY}.SHP' fewer/FEWER.SHP && cp CAT.ART fewer/ && ` +
      'cd fewer && zip -q ../FEWER.zip CAT.ART FEWER.SDR FEWER.SHP',
  },
  {
    // Archives of other kinds inside a zip: a tar, a gzipped tar, a 7z.
    files: ['KINDS.zip'], archives: 5, choices: { format: '/fw' }, switches: ['/fw'],
    make: 'mkdir -p kinds && cp CAT.ART kinds/TAR.ART && cp CAT.ART kinds/TGZ.ART && cp CAT.ART kinds/SEVEN.ART && cd kinds && ' +
      'tar -cf OLD.TAR TAR.ART && tar -czf OLD.TGZ TGZ.ART && 7zz a -bd -bso0 OLD.7Z SEVEN.ART && zip -q ../KINDS.zip OLD.TAR OLD.TGZ OLD.7Z',
  },
  {
    // Members named as archives that are none: a program, a text.
    files: ['NONE.zip'], archives: 2, choices: { format: '/fg' }, switches: ['/fg'],
    make: 'mkdir -p none && cp CAT.ART none/ && cp /bin/true none/SETUP.EXE && printf "not a zip" > none/FAKE.ZIP && ' +
      'cd none && zip -q ../NONE.zip CAT.ART SETUP.EXE FAKE.ZIP',
  },
  {
    // A picture cut short, an empty one and one of no name but its extension.
    files: ['CUT.zip'], archives: 1, choices: { format: '/fn' }, switches: ['/fn'],
    make: 'mkdir -p cut && head -c 2000 CAT.ART > cut/CUT.ART && : > cut/EMPTY.ART && cp CAT.ART cut/.ART && cd cut && ' +
      'zip -q ../CUT.zip CUT.ART EMPTY.ART .ART',
  },
  {
    // A link among the members, as Info-ZIP's zip stores one (-y).
    files: ['LINKS.zip'], archives: 1, choices: { format: '/fg' }, switches: ['/fg'],
    make: 'mkdir -p links && cp CAT.ART links/ && ln -sf /etc/passwd links/link.ART && cd links && zip -q -y ../LINKS.zip CAT.ART link.ART',
  },
  {
    // A library's two files from two folders, dropped with a picture.
    files: ['one/SAMPLE.SDR', 'two/sample.shp', 'CAT.ART'], pictures: 1, libraries: 1, choices: { format: '/fs' }, switches: ['/fs'],
    make: `mkdir -p one two && cp '${LIBRARY}.SDR' one/SAMPLE.SDR && cp '${LIBRARY}.SHP' two/sample.shp`,
  },
  {
    // A library's two files in two folders of one zip: no library.
    files: ['HALVES.zip'], archives: 1, choices: { format: '/fw' }, switches: ['/fw'],
    make: `mkdir -p halves/A halves/B && cp CAT.ART halves/ && cp '${LIBRARY}.SDR' halves/A/LIB.SDR && cp '${LIBRARY}.SHP' halves/B/LIB.SHP && ` +
      'cd halves && zip -q -r ../HALVES.zip .',
  },
  {
    // A member that says it is past 64 MB, refused before a byte is unpacked.
    files: ['BOMB.zip'], archives: 1, choices: { format: '/fn' }, switches: ['/fn'],
    python: `import zipfile
${PATCH_SIZES}
art = open('CAT.ART', 'rb').read()
z = zipfile.ZipFile('BOMB.zip', 'w', zipfile.ZIP_DEFLATED)
for n in ['BIG.ART', 'OK.ART']: z.writestr(n, art)
z.close()
b = bytearray(open('BOMB.zip', 'rb').read())
patch(b, 'BIG.ART', 100000000)
open('BOMB.zip', 'wb').write(b)
`,
  },
];

// Every file below `folder`: relative path -> bytes.
function tree(folder) {
  const files = {};
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else files[relative(folder, path)] = readFileSync(path);
    }
  };
  walk(folder);
  return files;
}

// pubcvt-rescue's folder for the case's files, as it names it.
function rescued(number, { files, switches }) {
  const out = join(made, `out${number}`);
  const run = spawnSync(RESCUE, [...switches, '--', ...files, out], { cwd: made, encoding: 'utf8' });
  assert.ok(run.status === 0 || run.status === 1, `pubcvt-rescue ${files.join(' ')}: status ${run.status}\n${run.stderr}`);
  const [folder] = readdirSync(out);
  return { name: folder, files: tree(join(out, folder)) };
}

// The zip "Download all" gives once every picture and library of the drop
// is done: its name, and its members as Info-ZIP's unzip takes them out.
async function pageZip(page, number, { files, archives, pictures, libraries = 0, choices }) {
  const before = await page.$eval('#zip-link', (a) => a.href);
  await page.evaluate(({ format, x = '', y = '', reverse = false }) => {
    document.getElementById('format').value = format;
    document.getElementById('x-density').value = x;
    document.getElementById('y-density').value = y;
    document.getElementById('reverse').checked = reverse;
    document.getElementById('format').dispatchEvent(new Event('change'));
  }, choices);
  await upload(page, '#picture-files', files.map((file) => join(made, file)));
  if (archives) await archivesOpened(page, archives);
  // A drop without a picture has no batch to wait for.
  if (pictures !== 0) await converted(page, pictures);
  await waitForCount(page, '.library', libraries);
  // Each library listed, or saying why it has no icons.
  await waitFor(page, 'the icon libraries listed', () => [...document.querySelectorAll('.library')].every((library) => library.querySelector('.icon, .error')));
  await click(page, '#download-all');
  await waitFor(page, 'the zip of the drop', (before) => document.getElementById('zip-link').href.startsWith('blob:') &&
    document.getElementById('zip-link').href !== before, before);
  const name = await page.$eval('#zip-link', (a) => a.download);
  const zip = join(made, `page${number}.zip`);
  writeFileSync(zip, await linkBytes(page, '#zip-link'));
  const into = join(made, `page${number}`);
  mkdirSync(into);
  execFileSync('unzip', ['-q', zip, '-d', into]);
  return { name, files: tree(into) };
}

async function clearEverything(page) {
  await click(page, '#clear-all');
  await click(page, '#clear-confirm');
  await waitForCount(page, '.card', 0);
  await waitForCount(page, '.library', 0);
  await waitForCount(page, '#archive-notes .archive', 0);
}

test('"Download all" for each drop holds what pubcvt-rescue writes for it, name for name and byte for byte', async () => {
  mkdirSync(made);
  sampleDisk();
  for (const c of CASES) {
    if (c.make) shell(c.make);
    if (c.python) python(c.python);
  }
  const page = await openPage();
  const differences = [];
  for (const [number, c] of CASES.entries()) {
    const want = rescued(number, c);
    const got = await pageZip(page, number, c);
    const what = `${c.files.join(' ')} (${c.switches.join(' ')})`;
    if (got.name !== want.name + '.zip') differences.push(`${what}: the zip is ${got.name}, the folder ${want.name}`);
    const names = (files) => Object.keys(files).sort();
    if (names(got.files).join('\n') !== names(want.files).join('\n')) {
      differences.push(`${what}: the zip holds\n  ${names(got.files).join('\n  ')}\nthe folder\n  ${names(want.files).join('\n  ')}`);
    }
    for (const [path, bytes] of Object.entries(want.files)) {
      if (!got.files[path] || sameFile(got.files[path], bytes)) continue;
      differences.push(path === 'NOT CONVERTED.txt' ? `${what}: NOT CONVERTED.txt is\n${got.files[path]}in the zip, and\n${bytes}in the folder` :
        `${what}: ${path} differs`);
    }
    await clearEverything(page);
  }
  assert.deepEqual(differences, []);
  await page.close();
});
