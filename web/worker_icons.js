// An icon library's icons as pictures, as pmicons makes them: each shape
// record drawn as an ART picture by pmicons' own code (through pubcvt's
// page build, web/icon_facts.cpp), then written by pubcvt in the chosen
// format, under the name pmicons gives it.
'use strict';
/* global runProgram, pubcvtRules */

// [{ number, fileBase, name, bytes } or { number, fileBase, error }] for the records
// `numbers` (every record of either file, given null) of the library
// whose files are `sdr` and `shp` and whose name is `base`.
async function iconPictures(base, sdr, shp, numbers, switches) {
  const rules = await pubcvtRules();
  const sizes = rules.iconRecordSizes();
  const count = Math.max(Math.ceil(sdr.length / sizes.name), Math.ceil(shp.length / sizes.shape));
  const all = Array.from({ length: count }, (_, i) => i + 1);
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
    if (run.status !== 0 || !produced) pictures.push({ number, fileBase, error: run.err.trim() });
    else pictures.push({ number, fileBase, name: fileBase + produced.slice('OUT'.length), bytes: run.files[produced] });
  }
  return pictures;
}
