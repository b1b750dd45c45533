// The page: files in, the programs run in workers, cards and icons out.
// Nothing here converts a picture or copies an icon: pubcvt and icopik do.
// The parts, each a module of its own: view.js (elements, links),
// pool.js (the workers and their jobs, picture_jobs.js and
// archive_jobs.js), budget.js (the bytes the page holds), archives.js,
// pictures.js, preview.js and viewer.js, libraries.js, drops.js and
// clear.js; this one starts them, and is the page's one script, bundled
// with all it imports.
import { ui } from './view.js';
import { ARCHIVE_EXTENSIONS } from './archives.js';
import { choicesChanged, downloadAll, showOnlyFailed, showProgress } from './pictures.js';
import { showFormats } from './choices.js';
import { clearPictures, askClearAll, clearAll } from './clear.js';
import { showViewerControls } from './viewer.js';
import { showIconFormat, forgetIconsSaved, whenLibrariesChange } from './libraries.js';
import { takeDrops, trySample } from './drops.js';
import './installed.js';

showFormats();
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
whenLibrariesChange(showProgress);
ui.onlyFailed.addEventListener('change', showOnlyFailed);
ui.reverse.addEventListener('change', () => document.body.classList.toggle('reversed', ui.reverse.checked));
document.body.dataset.ready = 'yes';

// What the page's tests and benchmark look at and drive inside the page,
// as the global `app` the bundle gives its exports.
export { makePool } from './pool.js';
export { pictureWorkers, pictureJob } from './picture_jobs.js';
export { loadArchiveWorkers, archiveWorkers } from './archive_jobs.js';
export { bytesHeld } from './budget.js';
export { dropsTaken } from './pictures.js';
export { takeFiles } from './drops.js';
export { ARCHIVE_EXTENSIONS };
