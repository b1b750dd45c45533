// The page as an installed web app: served over http(s) it links its
// manifest and keeps itself for offline use (service_worker.js), saying
// so once its copy is complete, and an ART picture, library, archive or
// disk opened with the installed page comes in as if dropped. Opened from
// the disk (file://) there is neither (a manifest cannot be read from
// there), and the page, a file on this computer, needs no network.
import { ui, element } from './view.js';
import { takeFiles } from './drops.js';

if (location.protocol.startsWith('http')) {
  document.head.append(element('link', { rel: 'manifest', href: 'manifest.webmanifest' }));
  if ('serviceWorker' in navigator) {
    // `ready` is the copy in charge, every file of it cached.
    navigator.serviceWorker.register('service_worker.js').then(() => navigator.serviceWorker.ready).then(() => {
      ui.worksOffline.hidden = false;
    }, () => {
      // no offline copy then: the page works as it is
    });
  }
} else {
  ui.worksOffline.hidden = false;
}

if ('launchQueue' in window) {
  window.launchQueue.setConsumer(async ({ files }) => {
    const opened = await Promise.all(files.map(async (handle) => ({ file: await handle.getFile(), path: handle.name })));
    takeFiles(opened);
  });
}
