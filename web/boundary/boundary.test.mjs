// The page's way into pubcvt's WebAssembly build, through the scripts the
// picture workers use (program_calls.js, page_rules.js): every export
// there, the records read by name, and the rules of a rescue as the page
// asks them. Run by CTest (page_boundary_tests) once `make web` has built
// build-web/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pageRulesIn } from '../node_rules.mjs';

const web = path.dirname(path.dirname(new URL(import.meta.url).pathname));
const root = path.dirname(web);
const built = process.env.BUILD_WEB || path.join(root, 'build-web');
const { rules, calls, program } = await pageRulesIn(built);
const hex = (text) => Uint8Array.from(text.split(/\s+/).filter(Boolean).map((byte) => parseInt(byte, 16)));

test('every function the page calls is listed once and is in the build', () => {
  const listed = readFileSync(path.join(web, 'page_exports.txt'), 'utf8').split('\n').filter((line) => /^[a-z_]+$/.test(line));
  assert.equal(new Set(listed).size, listed.length);
  for (const name of listed) assert.equal(typeof program['_' + name], 'function', name);
  const called = new Set(['page_rules.js', 'program_calls.js'].flatMap((file) => readFileSync(path.join(web, file), 'utf8').match(/'page_[a-z_]+'/g))
    .map((quoted) => quoted.slice(1, -1)));
  for (const name of called) assert.ok(listed.includes(name), `${name} is called but not exported`);
});

test('records are read by the names the program gives their fields', () => {
  const cases = [
    ['art_facts', ['isArt', 'width', 'height', 'rows', 'stride']],
    ['preview_facts', ['width', 'height', 'stride', 'pictureWidth', 'pictureHeight']],
    ['icon_sizes', ['nameRecord', 'shapeRecord', 'iconArt']],
    ['icon_listing', ['listed', 'shown']],
    ['member_choice', ['wanted', 'refused', 'skipped', 'reserved']],
    ['wanted_member', ['index', 'limit']],
  ];
  for (const [record, fields] of cases) assert.deepEqual(calls.layout(record), fields, record);
  assert.throws(() => calls.layout('no_such_record'), /not the one the page reads/);
  // What an ART header says, field by field: 8 wide (one byte a row, one of filler), 3 rows, two there.
  assert.deepEqual(rules.artFacts(hex('00 00 08 00 00 00 03 00'), 12), { isArt: true, width: 8, height: 3, rows: 2, stride: 2 });
  assert.deepEqual(rules.artFacts(hex('50 4b 03 04 00 00 00 00'), 4), { isArt: false, width: 0, height: 0, rows: 0, stride: 0 });
  assert.deepEqual([...rules.cutHeader(hex('00 00 08 00 00 00 03 00'), 2)], [...hex('00 00 08 00 00 00 02 00')]);
});

test('what the page copies into the program is freed however the call ends', async () => {
  const round = async () => {
    rules.chooseMembers([{ index: 0, path: 'A.ART', size: 10 }], 1, false, 0);
    rules.plainSentence('X.ART', new Uint8Array(512), 512);
    rules.iconArt(new Uint8Array(577));
    assert.throws(() => calls.withMemory([new Uint8Array(100)], [200], () => { throw new Error('stop'); }), /stop/);
    await assert.rejects(calls.withMemory([new Uint8Array(100)], [200], async () => { throw new Error('later'); }), /later/);
  };
  await round();  // the program's own answers, kept from call to call, are made once
  const probe = program._malloc(4096);
  program._free(probe);
  for (let i = 0; i < 200; ++i) await round();
  const again = program._malloc(4096);
  program._free(again);
  assert.equal(again, probe);
});

test('names in the zip: safe on every system, unique ignoring case, the folders kept', () => {
  const cases = [
    [['DISK1/SUB/CAT.png', 'disk1/sub/cat.PNG', 'NOT CONVERTED.txt'], ['DISK1/SUB/CAT.png', 'disk1/sub/cat (2).PNG', 'NOT CONVERTED.txt']],
    [['../../x.png', 'C:../drive.png', '..\\..\\back.png', '/root.png'], ['x.png', 'drive.png', 'back.png', 'root.png']],
    [['a<b>:c.png', 'con.png', 'dots.../end. .png', 'bell\u2022.png'], ['a_b__c.png', '_con.png', 'dots___/end. .png', 'bell\u2022.png']],
    [['ÉTÉ.png', 'été.png', 'Σ.png', 'σ.png'], ['ÉTÉ.png', 'été (2).png', 'Σ.png', 'σ (2).png']],
    [['.png', '.png', 'NOEXT', 'noext'], ['.png', '.png (2)', 'NOEXT', 'noext (2)']],
    [['x'.repeat(100) + '/' + 'y'.repeat(100) + '/' + 'z'.repeat(100) + '.png'], ['y'.repeat(100) + '/' + 'z'.repeat(100) + '.png']],
  ];
  for (const [given, named] of cases) assert.deepEqual(rules.zipPaths(given), named, given.join(' '));
  // Each zip starts afresh.
  assert.deepEqual(rules.zipPaths(['CAT.png']), ['CAT.png']);
  const files = [['TRUNC (7 of 9 rows).wpg', 'TRUNC (7 of 9 rows).wpg'], ['AUX', '_AUX'], ['a?.png', 'a_.png'],
    ['e'.repeat(130) + '.png', 'e'.repeat(116) + '.png']];
  for (const [name, saved] of files) assert.equal(rules.fileName(name), saved, name);
});

test('members: what each one is, and which are unpacked within the bounds', () => {
  const kinds = [['CAT.ART', 'picture'], ['cat.art', 'picture'], ['A.SDR', 'library'], ['a.shp', 'library'], ['D.ZIP', 'archive'], ['disk.IMA', 'archive'],
    ['cd.iso', 'archive'], ['README', 'other'], ['CAT.ART.BAK', 'other'], ['a.b/FILE', 'other']];
  for (const [name, kind] of kinds) assert.equal(rules.memberKind(name), kind, name);
  assert.equal(rules.memberKind('disk', true), 'archive');  // a file compressed on its own holds one member named after it
  assert.equal(rules.memberKind('CAT.ART', true), 'picture');
  const mac = [['__MACOSX/._CAT.ART', true], ['disk/__MACOSX/x.ART', true], ['sub/._CAT.ART', true], ['MACOSX/CAT.ART', false], ['a._b.ART', false]];
  for (const [path, resource] of mac) assert.equal(rules.isMacResource(path), resource, path);
  for (const [type, container, compressed] of [['zip', true, false], ['FAT', true, false], ['gzip', true, true], ['PE', false, false]]) {
    assert.equal(rules.isContainerType(type), container, type);
    assert.equal(rules.isCompressedFile(type), compressed, type);
  }
  const files = [
    { index: 0, path: 'CAT.ART', size: 100 }, { index: 1, path: 'README.TXT', size: 5 }, { index: 2, path: '__MACOSX/._CAT.ART', size: 82 },
    { index: 3, path: 'SECRET.ART', size: 10, encrypted: true }, { index: 4, path: 'BOMB.ART', size: 100e6 }, { index: 5, path: 'NEST.ZIP', size: 10 },
    { index: 6, path: 'NOSIZE.ART', size: 0 }, { index: 7, path: 'LINK.ART', size: 3, link: true }, { index: 9, path: 'HUGE.ART', size: 2 ** 40 },
  ];
  const cases = [
    { depth: 1, held: 0, wanted: [[0, 'CAT.ART', 100], [5, 'NEST.ZIP', 10], [6, 'NOSIZE.ART', 64e6]], refused: [
      ['SECRET.ART', 'is encrypted'], ['BOMB.ART', 'is larger than 64 MB'], ['LINK.ART', 'is a link (a name for another file), not a file: left out'],
      ['HUGE.ART', 'is larger than 64 MB']], skipped: 1, reserved: 64e6 + 110 },
    { depth: 3, held: 0, wanted: [[0, 'CAT.ART', 100], [6, 'NOSIZE.ART', 64e6]], refused: [['NEST.ZIP', 'is an archive inside 3 others: not opened']] },
    { depth: 1, held: 1e9 - 105, wanted: [[0, 'CAT.ART', 100]], refused: [['NEST.ZIP', 'would take the page past 1 GB of unpacked files'],
      ['NOSIZE.ART', 'would take the page past 1 GB of unpacked files']] },
  ];
  for (const { depth, held, wanted, refused, skipped, reserved } of cases) {
    const choice = rules.chooseMembers(files, depth, false, held);
    assert.deepEqual(choice.wanted.map(({ index, path: name, limit }) => [index, name, limit]), wanted, `depth ${depth}, ${held} held`);
    const reasons = new Map(choice.refused.map(({ path: name, reason }) => [name, reason]));
    for (const [name, reason] of refused) assert.equal(reasons.get(name), reason, name);
    if (skipped !== undefined) assert.equal(choice.skipped, skipped);
    if (reserved !== undefined) assert.equal(choice.reserved, reserved);
  }
  assert.deepEqual(rules.chooseMembers([{ index: 0, path: 'disk', size: 50 }], 1, true, 0).wanted, [{ index: 0, path: 'disk', limit: 50 }]);
  // 7-Zip's words on a member, and the other ways one is left out, as sentences.
  const problems = [
    [{ said: 'CRC Failed' }, 'is damaged (its checksum does not match)'], [{ said: 'Data Error' }, 'is damaged (its data cannot be unpacked)'],
    [{ said: 'Wrong password' }, 'is encrypted'], [{ said: 'Unsupported Method' }, 'uses a compression the page cannot read'],
    [{ said: 'Unexpected end of data' }, 'is cut short (the archive ends inside it)'],
    [{ said: 'Dangerous link path was ignored' }, 'could not be unpacked (7-Zip: Dangerous link path was ignored)'],
    [{ how: 'over' }, 'is larger than its archive says: left out'], [{ how: 'missing' }, 'was not unpacked by 7-Zip'],
    [{ how: 'failed' }, 'could not be unpacked'],
  ];
  for (const [problem, sentence] of problems) assert.equal(rules.memberProblem(problem), sentence, JSON.stringify(problem));
  // A library's halves pair by folder and name, any letter case.
  const halves = [
    ['disk/LIB/', 'SAMPLE.SDR', { base: 'SAMPLE', names: true, key: 'disk/lib/sample' }],
    ['DISK/lib/', 'sample.shp', { base: 'sample', names: false, key: 'disk/lib/sample' }],
    ['', 'ÉTÉ.Sdr', { base: 'ÉTÉ', names: true, key: 'été' }],
  ];
  for (const [folder, name, half] of halves) assert.deepEqual(rules.libraryHalf(folder, name), half, folder + name);
  const drops = [['DISK1.zip/A.ZIP', 'DISK1'], ['DISK1/', 'DISK1'], ['disk.tar.gz', 'disk.tar'], ['', '']];
  for (const [label, drop] of drops) assert.equal(rules.dropName(label), drop, label);
});

test('plain sentences say what a file that is no picture is', () => {
  const cases = [
    ['', 'X.ART is empty (0 bytes)'],
    ['68 65 6c 6c 6f', 'X.ART is a text file, not a First Publisher ART picture'],
    ['89 50 4e 47 0d 0a 1a 0a 00', 'X.ART is a PNG picture, not a First Publisher ART picture'],
    ['ff d8 ff e0', 'X.ART is a JPEG picture, not a First Publisher ART picture'],
    ['00 00 01 80', "X.ART is shorter than an ART picture's 8-byte header (4 bytes)"],
    ['01 00 08 00 00 00 01 00 ff', 'X.ART does not start as a First Publisher ART picture does'],
    ['00 00 00 00 00 00 05 00', 'the header says the picture is 0 pixels wide'],
    ['00 00 08 00 00 00 00 00', 'the header says the picture is 0 rows tall'],
    ['00 00 08 00 00 00 03 00 ff 00 ff 00', 'the file ends inside the picture: 2 of its 3 rows are there'],
    ['00 00 08 00 00 00 01 00 ff 00', null],
  ];
  for (const [bytes, sentence] of cases) assert.equal(rules.plainSentence('X.ART', hex(bytes), hex(bytes).length), sentence, bytes);
  // Only the first bytes are given for a large file: its size says the rest.
  assert.equal(rules.plainSentence('BIG.ART', hex('00 00 08 00 00 00 e8 03'), 8 + 2 * 999), 'the file ends inside the picture: 999 of its 1000 rows are there');
});

test("NOT CONVERTED.txt's lines", () => {
  const text = rules.notConvertedText([
    { path: 'SUB/NOTART.art', name: 'NOTART.art', error: 'Error #200: Not an FP ART file: NOTART.art\n', sentence: 'NOTART.art is a text file' },
    { path: 'NOSAY.art', name: 'NOSAY.art', error: '', sentence: null },
    { path: 'LATER.art', waiting: true },
    { path: 'DISK.zip/BIG.ART', reason: 'is larger than 64 MB' },
  ]);
  assert.equal(text, 'SUB/NOTART.art: NOTART.art is a text file; pubcvt said: Error #200: Not an FP ART file: NOTART.art\r\n' +
    'NOSAY.art: pubcvt could not convert NOSAY.art\r\nLATER.art: not converted yet\r\nDISK.zip/BIG.ART: is larger than 64 MB (left in its archive)\r\n');
  assert.equal(rules.notConvertedText([]), '');
  assert.equal(rules.failureSentence('NOSAY.art', null), 'pubcvt could not convert NOSAY.art');
  assert.equal(rules.failureSentence('EMPTY.art', 'EMPTY.art is empty (0 bytes)'), 'EMPTY.art is empty (0 bytes)');
});

test("a library's listing as records, as icopik lists it", () => {
  const sizes = rules.iconRecordSizes();
  assert.deepEqual(sizes, { name: 16, shape: 577 });
  const cases = [
    // [name file bytes, shape file bytes, listed, shown]
    [96, 3462, 6, 6], [100, 3462, 6, 6], [96, 577, 6, 1], [96, 578, 6, 2], [0, 577, 0, 0], [15, 577, 0, 0], [16 * 300000, 577 * 300000, 300000, 300000],
  ];
  for (const [sdr, shp, listed, shown] of cases) assert.deepEqual(rules.iconListing(sdr, shp), { listed, shown }, `${sdr} ${shp}`);
  const names = [
    ['44 49 53 43 00 00 00 00 00 00 00 00 00 00 00 00', 'DISC            ', 'SAMPLE-1-DISC'],
    ['20 e9 74 e9 ff 01 0d 0a 41 42 43 44 45 46 47 48', ' \u0398t\u0398\u00a0\u263a\u266a\u25d9ABCDEFGH', 'SAMPLE-1-_t_____ABCDEFGH'],
  ];
  for (const [record, shown, base] of names) {
    assert.equal(rules.iconName(hex(record)), shown, record);
    assert.equal(rules.iconFileBase('SAMPLE', 1, hex(record)), base, record);
  }
  const shape = readFileSync(path.join(root, 'examples/PM/SAMPLE.SHP'));
  const art = rules.iconArt(shape.subarray(0, 577));
  assert.equal(art.length, 3440);
  assert.deepEqual([...art.subarray(0, 8)], [...rules.cutHeader(art, 156)]);
  assert.deepEqual(rules.artFacts(art, art.length), { isArt: true, width: 176, height: 156, rows: 156, stride: 22 });
  assert.equal(rules.iconArt(shape.subarray(0, 576)), null);
});

test("the formats are pubcvt's: each switch makes a file of its extension", () => {
  const formats = rules.formats();
  assert.deepEqual(formats.map((format) => format.switch), ['/fw', '/ft', '/fb', '/fr', '/fi', '/fg', '/fp', '/fn', '/fs', '/fc']);
  assert.equal(formats.find((format) => format.switch === '/fi').menuName, 'IMG (GEM)');
  assert.ok(process.env.PUBCVT, 'PUBCVT names the native pubcvt');
  const scratch = mkdtempSync(path.join(tmpdir(), 'formats-'));
  try {
    copyFileSync(path.join(root, 'examples/sample.art'), path.join(scratch, 'S.ART'));
    for (const format of formats) {
      execFileSync(path.resolve(process.env.PUBCVT), [format.switch, 'S.ART', 'OUT'], { cwd: scratch, stdio: 'ignore' });
      assert.deepEqual(readdirSync(scratch).filter((file) => file.startsWith('OUT')), ['OUT.' + format.extension], format.switch);
      rmSync(path.join(scratch, 'OUT.' + format.extension));
    }
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
  assert.ok(rules.archiveEndings().includes('lzh'));
  // The page's modules take them from the build's page_facts.js.
  const facts = readFileSync(path.join(built, 'obj', 'page_facts.js'), 'utf8');
  assert.ok(facts.includes(JSON.stringify(formats)) && facts.includes(JSON.stringify(rules.archiveEndings())));
});
