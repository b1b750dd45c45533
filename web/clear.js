// "Clear the pictures" and "Clear everything…", which take what several
// parts of the page hold.
import { ui } from './view.js';
import { pictures, forgetPictures, showProgress } from './pictures.js';
import { clearNotes } from './archives.js';
import { clearLibraries } from './libraries.js';
import { plural } from './words.js';

// Every card, and the archives' notes with what they left out.
export function clearPictures() {
  forgetPictures();
  clearNotes();
  showProgress();
  document.getElementById('pictures-title').focus();
}

// The pictures and the libraries, once the user says so.
export function askClearAll() {
  const libraries = ui.libraryList.querySelectorAll('.library').length;
  ui.clearQuestion.textContent = `Clear ${plural(pictures.length, 'picture', 'pictures')} and ${plural(libraries, 'library', 'libraries')} from ` +
    'the page? The files on your disk stay as they are.';
  ui.clearDialog.showModal();
}

export function clearAll() {
  ui.clearDialog.close();
  clearLibraries();
  clearPictures();
}
