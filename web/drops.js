// Files dropped anywhere on the window or chosen: pictures, libraries,
// archives and folders, each to its part of the page.
import { ui } from './view.js';
import { addPictures } from './pictures.js';
import { addLibraries } from './libraries.js';
import { JobFailure } from './pool.js';
import { openArchive, takeFolder, kindsInTurn, isArchiveBytes } from './archives.js';
import sampleArt from '../examples/sample.art';
import sampleSdr from '../examples/PM/SAMPLE.SDR';
import sampleShp from '../examples/PM/SAMPLE.SHP';

// Every file of a drop, folders walked through: [{ file, path }], `path`
// the file's place in what was dropped ("disk1/sub/CAT.ART").
async function droppedFiles(dataTransfer) {
  const entries = [...dataTransfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
  if (entries.length === 0) return [...dataTransfer.files].map((file) => ({ file, path: file.name }));
  const files = [];
  async function walk(entry) {
    if (entry.isFile) {
      files.push({ file: await new Promise((resolve, reject) => entry.file(resolve, reject)), path: entry.fullPath.replace(/^\//, '') });
    } else if (entry.isDirectory) {
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (batch.length === 0) break;
        for (const child of batch) await walk(child);
      }
    }
  }
  for (const entry of entries) await walk(entry);
  return files;
}

// Files on their own are what they are named: libraries, pictures
// (.art), archives; any other file is an archive or disk image when its
// bytes say so (an ".iso", a ".tgz", a disk image under any name), else a
// picture, whatever its name, since the user chose it. The files of a
// dropped folder are read as an archive's members are.
export async function takeFiles(files) {
  const single = files.filter(({ path }) => !path.includes('/'));
  const folders = new Map();
  for (const { file, path } of files) {
    if (!path.includes('/')) continue;
    const top = path.slice(0, path.indexOf('/') + 1);
    if (!folders.has(top)) folders.set(top, []);
    folders.get(top).push({ path: path.slice(top.length), source: file });
  }
  // What each file is, by its name (pubcvt's rescue rules, the job kinds).
  let kinds = [];
  try {
    if (single.length) ({ kinds } = await kindsInTurn(single.map(({ file }) => file.name), '', ''));
  } catch (failure) {
    if (!(failure instanceof JobFailure)) throw failure;
    kinds = single.map(() => ({ kind: 'picture' }));  // taken all the same: their cards say what pubcvt made of them
  }
  const kindOf = new Map(single.map(({ file }, i) => [file, kinds[i].kind]));
  const libraryOf = new Map(single.map(({ file }, i) => [file, kinds[i].library]));
  for (const { file } of single) if (kindOf.get(file) === 'other' && (await isArchiveBytes(file))) kindOf.set(file, 'archive');
  const byKind = (test) => single.filter(({ file }) => test(kindOf.get(file))).map(({ file }) => ({ name: file.name, folder: '', source: file,
    library: libraryOf.get(file) }));
  addPictures(byKind((kind) => kind === 'picture' || kind === 'other'));
  addLibraries(byKind((kind) => kind === 'library'));
  for (const archive of byKind((kind) => kind === 'archive')) openArchive(archive.source, archive.name, '', 1);
  for (const [folder, members] of folders) takeFolder(folder, members);
}

export function takeDrops() {
  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  window.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) document.body.classList.remove('dropping');
  });
  window.addEventListener('drop', async (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    takeFiles(await droppedFiles(event.dataTransfer));
  });
  for (const input of [ui.pictureFiles, ui.libraryFiles]) {
    input.addEventListener('change', () => {
      takeFiles([...input.files].map((file) => ({ file, path: file.webkitRelativePath || file.name })));
      input.value = '';
    });
  }
}

// The sample picture and library built into the page, taken as if dropped.
export function trySample() {
  takeFiles([[sampleArt, 'sample.art'], [sampleSdr, 'SAMPLE.SDR'], [sampleShp, 'SAMPLE.SHP']]
    .map(([bytes, name]) => ({ file: new File([bytes], name), path: name })));
}
