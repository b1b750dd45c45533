// An icon library's icons as pictures, as pmicons makes them: each shape
// record drawn as an ART picture by pmicons' own code (through pubcvt's
// page build, web/icon_facts.cpp), then written by pubcvt in the chosen
// format, under the name pmicons gives it.
import { runProgram, pubcvtRules } from './worker_programs.js';

// [{ number, fileBase, name, bytes } or { number, fileBase, error, said }] for the records
// `numbers` (every record of the shape file, given null) of the library
// whose files are `sdr` and `shp` and whose name is `base`.
export async function iconPictures(base, sdr, shp, numbers, switches) {
  const rules = await pubcvtRules();
  const sizes = rules.iconRecordSizes();
  const all = Array.from({ length: Math.ceil(shp.length / sizes.shape) }, (_, i) => i + 1);
  const pictures = [];
  for (const number of numbers || all) {
    const nameRecord = new Uint8Array(sizes.name);  // zeros past the name file's end
    nameRecord.set(sdr.subarray((number - 1) * sizes.name, number * sizes.name));
    const fileBase = rules.iconFileBase(base, number, nameRecord);
    const art = rules.iconArt(shp.subarray((number - 1) * sizes.shape, number * sizes.shape));
    if (!art) {
      pictures.push({ number, fileBase, error: 'no drawing' });
      continue;
    }
    // The picture is named as pmicons names its file: an SVG takes its title from it.
    const input = fileBase + '.art';
    const run = await runProgram('pubcvt', { args: [...switches, '--', input, 'OUT'], files: { ['/work/' + input]: art } });
    const produced = Object.keys(run.files).find((file) => file !== input);
    if (run.status !== 0 || !produced) pictures.push({ number, fileBase, error: 'pubcvt could not write its picture', said: run.err.trim() });
    else pictures.push({ number, fileBase, name: fileBase + produced.slice('OUT'.length), bytes: run.files[produced] });
  }
  return pictures;
}

// The library's icons as icopik lists them, those the shape file holds a
// record for (a name file may list far more names than there are icons):
// [{ number, name, fileBase }], the name as icopik shows its record.
export async function listedIcons(base, sdr, shp) {
  const rules = await pubcvtRules();
  const sizes = rules.iconRecordSizes();
  const { shown } = rules.iconListing(sdr.length, shp.length);
  return Array.from({ length: shown }, (_, i) => {
    const nameRecord = sdr.subarray(i * sizes.name, (i + 1) * sizes.name);
    return { number: i + 1, name: rules.iconName(nameRecord), fileBase: rules.iconFileBase(base, i + 1, nameRecord) };
  });
}
