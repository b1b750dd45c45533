// The picture worker's jobs: pubcvt on one picture, icopik on a library,
// an icon library's pictures. Files come from the page as Blobs (a handle,
// no copy) and go back as Blobs and ImageBitmaps.
import { zipSync } from 'fflate';
import { serveJobs } from './worker_protocol.js';
import { programsCompiled, runProgram, pubcvtRules, libraryRefusal } from './worker_programs.js';
import { thumbnail } from './worker_thumbnail.js';
import { iconPictures, listedIcons } from './worker_icons.js';

// The names the programs see: the page's own, or a picture's own after
// "--" where it is plain, so that no name from the user's disk ("-v.art",
// "x\\y.art", "PREVIEW.gif") can act as a switch or a path. The user's
// names are put back into what the program says.
const PAGE_INPUT = 'IN.art';
const PAGE_OUTPUT = 'OUT';
const PAGE_LIBRARY = 'LIBRARY';
const SMALL_PICTURE = 1 << 20;  // bytes

async function bytesOf(blob) {
  return new Uint8Array(await blob.arrayBuffer());
}

// Names as the programs show them (see convert).
async function names({ names: given }) {
  const rules = await pubcvtRules();
  return { shown: given.map(rules.shownName) };
}

// A small picture is read at once; a large one where it lies, a block at
// a time (each block a read of the Blob), never held whole.
async function pictureInput(source, input = PAGE_INPUT) {
  return source.size <= SMALL_PICTURE ? { files: { ['/work/' + input]: await bytesOf(source) } } : { blobs: { [input]: source } };
}

// The picture's own name where it is safe as a file's and meets no output
// (an SVG takes its title from it; after "--" no name is a switch), else
// the page's.
function programInput(rules, name) {
  const input = rules.inputName(name);
  const control = (code) => code < 0x20 || (code >= 0x7f && code < 0xa0);
  const plain = [...input].every((c) => c !== '/' && c !== '\\' && !control(c.codePointAt(0))) && input !== '.' && input !== '..';
  return plain && !/^out\./i.test(input) ? input : PAGE_INPUT;
}

// pubcvt on one picture with the page's choices: the exit status, its
// messages in the user's names, the output (its name and a Blob). A
// failure comes with a plain sentence on what the file is.
async function convert({ source, name, switches }) {
  const rules = await pubcvtRules();
  const input = programInput(rules, name);
  const run = await runProgram('pubcvt', { args: [...switches, '--', input, PAGE_OUTPUT], ...(await pictureInput(source, input)) });
  const produced = Object.keys(run.files).find((file) => file !== input);
  const extension = produced ? produced.slice(PAGE_OUTPUT.length + 1) : null;
  // Names shown as the programs show them at a terminal: no control or
  // direction mark of a name from the disk acts on the page or a file name.
  const inputName = rules.shownName(rules.inputName(name));
  const outputName = extension ? rules.shownName(rules.outputName(rules.inputName(name), extension)) : '';
  const inUserNames = (text) => text.split(input).join(inputName).split(PAGE_OUTPUT + '.' + extension).join(outputName);
  const result = { status: run.status, out: inUserNames(run.out), err: inUserNames(run.err), extension, outputName, savedName: rules.fileName(outputName) };
  if (run.status !== 0) {
    const head = await bytesOf(source.slice(0, 512));  // what the sentence needs
    const facts = rules.artFacts(head, source.size);
    result.sentence = rules.plainSentence(name, head, source.size);
    result.failure = rules.failureSentence(rules.shownName(name), result.sentence);
    // A picture cut short: the rows that are there can still be saved, and
    // are previewed (`cut`, a picture of those rows).
    if (facts.isArt && facts.width > 0 && facts.rows > 0 && facts.rows < facts.height) {
      result.rescue = { rows: facts.rows, height: facts.height, cut: rowsThatAreThere(rules, head, facts, source) };
    }
    return result;
  }
  result.output = new Blob([run.files[produced]]);
  return result;
}

// What a picture cut short still holds, converted as a picture of the rows
// that are there, its name saying so ("TRUNC (62 of 480 rows).png").
const rowsThatAreThere = (rules, head, facts, source) => new Blob([rules.cutHeader(head, facts.rows), source.slice(8, 8 + facts.rows * facts.stride)]);

async function rescue({ source, name, switches }) {
  const rules = await pubcvtRules();
  const head = await bytesOf(source.slice(0, 8));
  const facts = rules.artFacts(head, source.size);
  const result = await convert({ source: rowsThatAreThere(rules, head, facts, source), name, switches });
  if (result.status === 0) {
    const dot = result.outputName.lastIndexOf('.');
    result.outputName = `${result.outputName.slice(0, dot)} (${facts.rows} of ${facts.height} rows)${result.outputName.slice(dot)}`;
    result.savedName = rules.fileName(result.outputName);
  }
  return result;
}

// A picture's preview for a square box of `box` pixels, reversed with the
// page's choices (the densities change no pixel), made from its rows.
async function preview({ source, switches, box }) {
  const small = await thumbnail(source, box, switches.includes('/v'));
  return small ? { thumbnail: small, transfer: [small.bitmap] } : { thumbnail: null };
}

// The picture at full size for the view, as a file the browser shows: the
// GIF pubcvt writes from it with the page's choices.
async function viewable({ source, switches }) {
  const gifSwitches = switches.filter((s) => !s.startsWith('/f')).concat(['/fg']);
  const run = await runProgram('pubcvt', { args: [PAGE_INPUT, 'VIEW', ...gifSwitches], ...(await pictureInput(source)) });
  if (!run.files['VIEW.gif']) throw new Error(run.err.trim() || 'pubcvt wrote no picture');
  return { gif: new Blob([run.files['VIEW.gif']], { type: 'image/gif' }) };
}

// icopik on a library laid out in drive C: of the memory file system,
// under the page's own name: a user's name (" lead.sdr", "x,y.sdr") never
// reaches its command line. Its copy comes back as two Blobs.
async function icopikRun(sdr, shp, answer) {
  const run = await runProgram('icopik', {
    args: [PAGE_LIBRARY],
    files: { ['/c/PM/' + PAGE_LIBRARY + '.SDR']: sdr, ['/c/PM/' + PAGE_LIBRARY + '.SHP']: shp },
    cwd: '/out',
    stdin: answer + '\n',
    env: { ICOPIK_DRIVE_C: '/c', NO_COLOR: '1' },
  });
  return run;
}

async function icopik({ sdr, shp, answer }) {
  const run = await icopikRun(await bytesOf(sdr), await bytesOf(shp), answer);
  const copy = {};
  for (const [name, bytes] of Object.entries(run.files)) copy[name] = new Blob([bytes]);
  return { status: run.status, out: run.out, files: copy };
}

// A library as icopik judges it (it lists the icons, then copies the
// first): its icons and the drawings of the first `drawn` of them, as
// pubcvt draws the icon's picture; icopik's last line when it failed; and
// when pmicons refuses the library, its line of NOT CONVERTED.txt
// ({ path, why }), the library named by its folder and name as shown.
async function library({ base, folder, sdrName, shpName, sdr, shp, drawn }) {
  const [sdrBytes, shpBytes] = [await bytesOf(sdr), await bytesOf(shp)];
  const run = await icopikRun(sdrBytes, shpBytes, '1');
  const listed = await listedIcons(base, sdrBytes, shpBytes);
  const { drawings, transfer } = await drawnIcons(base, sdrBytes, shpBytes, listed.slice(0, drawn).map((icon) => icon.number));
  const rules = await pubcvtRules();
  const why = await libraryRefusal(sdrBytes, shpBytes, rules.shownName(folder + sdrName), rules.shownName(folder + shpName));
  const refused = why ? { path: rules.shownName(folder + base), why } : null;
  return { status: run.status, said: run.out.trim().split('\n').pop(), icons: listed, drawings, transfer, refused };
}

// The drawings of the icons `numbers`: [{ number, bitmap }] (no bitmap for
// a record that is no drawing).
async function drawnIcons(base, sdr, shp, numbers) {
  const drawings = numbers.length ? await iconPictures(base, sdr, shp, numbers, ['/fg']) : [];
  const transfer = [];
  for (const drawing of drawings) {
    if (!drawing.bytes) continue;
    drawing.bitmap = await createImageBitmap(new Blob([drawing.bytes], { type: 'image/gif' }));
    delete drawing.bytes;
    transfer.push(drawing.bitmap);
  }
  return { drawings, transfer };
}

async function drawings({ base, sdr, shp, numbers }) {
  return drawnIcons(base, await bytesOf(sdr), await bytesOf(shp), numbers);
}

// The icons `numbers` (all, given null) as pictures in the chosen format.
async function icons({ base, sdr, shp, numbers, switches }) {
  const pictures = await iconPictures(base, await bytesOf(sdr), await bytesOf(shp), numbers, switches);
  for (const picture of pictures) {
    if (picture.bytes) picture.file = new Blob([picture.bytes]);
    delete picture.bytes;
  }
  return { pictures };
}

// A zip of [{ path, file }], stored as they are (the pictures are small
// and already coded).
async function zip({ entries }) {
  const files = {};
  for (const { path, file } of entries) files[path] = await bytesOf(file);
  return { zip: new Blob([zipSync(files, { level: 0 })], { type: 'application/zip' }) };
}

// What a member at `path` below `folder` is, by its name: { kind }, and
// for a library's half its library ({ base, names, key }: see libraryHalf).
function memberFacts(rules, folder, path, streamed = false) {
  const kind = rules.memberKind(path, streamed);
  if (kind !== 'library') return { kind };
  const cut = path.lastIndexOf('/');
  return { kind, library: rules.libraryHalf(folder + path.slice(0, cut + 1), path.slice(cut + 1)) };
}

// What each of an archive's listed members is and which are unpacked
// (rescue/member_rules.h), the page holding `held` bytes: its `type` and
// `known` (7-Zip's names for what it opened, and for what it knew the file
// for) said to be containers or not; each member wanted or refused with its
// kind; `folder` is where the archive's own folder starts, `label` names it.
async function choose({ files, depth, type, known, held, folder, label }) {
  const rules = await pubcvtRules();
  const streamed = type !== null && rules.isCompressedFile(type);
  const container = type !== null && rules.isContainerType(type);
  const knownContainer = known !== null && rules.isContainerType(known);
  const choice = container ? rules.chooseMembers(files, depth, streamed, held) : { wanted: [], refused: [], skipped: 0, reserved: 0 };
  const facts = (member) => ({ ...member, ...memberFacts(rules, folder, member.path, streamed) });
  return { container, knownContainer, streamed, ...choice, wanted: choice.wanted.map(facts), refused: choice.refused.map(facts), drop: rules.dropName(label) };
}

// The files of a dropped folder (`folder`) or dropped alone (folder ""),
// by their names: [{ kind, library, mac }] in their order (see
// memberFacts), and the name of the drop `label`.
async function kinds({ paths, folder, label }) {
  const rules = await pubcvtRules();
  return { kinds: paths.map((path) => ({ ...memberFacts(rules, folder, path), mac: rules.isMacResource(path) })), drop: rules.dropName(label) };
}

// The sentences for members left out in their unpacking (`problems`, as
// the archive worker gives them).
async function problems({ problems: given }) {
  const rules = await pubcvtRules();
  return { sentences: given.map(rules.memberProblem) };
}

// The names of a zip's entries made safe and unique (`paths`, NOT
// CONVERTED.txt's among them), and NOT CONVERTED.txt's text from `left`
// (see notConvertedText), each line ended by CR LF.
async function zipNames({ paths, left }) {
  const rules = await pubcvtRules();
  return { paths: rules.zipPaths(paths), notConverted: rules.notConvertedText(left) };
}

serveJobs({ convert, names, rescue, preview, viewable, icopik, library, drawings, icons, zip, choose, kinds, problems, zipNames }, programsCompiled);
