// The page: files in, the programs run in workers, cards and icons out.
// Nothing here converts a picture or copies an icon: pubcvt and icopik do.
// The parts, each in a script of its own: view.js (elements, links),
// pool.js (the workers and their jobs), archives.js, pictures.js,
// preview.js, libraries.js and drops.js; this one starts them.
'use strict';
/* global ui, element, takeDrops, trySample, showViewerControls, choicesChanged, downloadAll, clearPictures, askClearAll, clearAll,
   showIconFormat, forgetIconsSaved, showOnlyFailed, ARCHIVE_EXTENSIONS, FORMATS */

// The formats as pubcvt's table names them (page_facts.js), PNG chosen.
const FIRST_FORMAT = '/fn';
ui.format.replaceChildren(...FORMATS.map((format) => element('option', { value: format.switch, textContent: format.menuName })));
ui.format.value = FIRST_FORMAT;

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
