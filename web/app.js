// The page: files in, the programs run in workers, cards and icons out.
// Nothing here converts a picture or copies an icon: pubcvt and icopik do.
// The parts, each a module of its own: view.js (elements, links),
// pool.js (the workers and their jobs), archives.js, pictures.js,
// preview.js, libraries.js and drops.js; this one starts them, and is
// the page's one script, bundled with all it imports.
import { ui } from './view.js';
import { ARCHIVE_EXTENSIONS } from './archives.js';
import { choicesChanged, downloadAll, clearPictures, askClearAll, clearAll, showOnlyFailed } from './pictures.js';
import { showViewerControls } from './preview.js';
import { showIconFormat, forgetIconsSaved } from './libraries.js';
import { takeDrops, trySample } from './drops.js';
import './installed.js';

// The library chooser offers the archives and disks a library may come in.
ui.libraryFiles.accept = ['.sdr', '.shp', ...ARCHIVE_EXTENSIONS.map((extension) => '.' + extension)].join(',');
takeDrops();
ui.sample.addEventListener('click', trySample);
showViewerControls();
for (const field of [ui.format, ui.xDensity, ui.yDensity, ui.reverse]) {
  field.addEventListener('change', choicesChanged);
  field.addEventListener('change', forgetIconsSaved);
}
ui.downloadAll.addEventListener('click', downloadAll);
ui.downloadDone.addEventListener('click', downloadAll);
ui.clearPictures.addEventListener('click', clearPictures);
ui.clearAll.addEventListener('click', askClearAll);
ui.clearConfirm.addEventListener('click', clearAll);
ui.clearCancel.addEventListener('click', () => ui.clearDialog.close());
ui.format.addEventListener('change', showIconFormat);
ui.onlyFailed.addEventListener('change', showOnlyFailed);
ui.reverse.addEventListener('change', () => document.body.classList.toggle('reversed', ui.reverse.checked));
document.body.dataset.ready = 'yes';

// What the page's tests and benchmark look at and drive inside the page,
// as the global `app` the bundle gives its exports.
export { pictureWorkers, pictureJob, makePool, loadArchiveWorkers, archiveWorkers } from './pool.js';
export { heldBytes } from './archives.js';
export { dropsTaken } from './pictures.js';
export { takeFiles } from './drops.js';
export { ARCHIVE_EXTENSIONS };
