// The page as an installed web app: served over http(s) it keeps itself
// for offline use (service_worker.js), and an ART picture or library
// opened with the installed page comes in as if dropped. Opened from the
// disk (file://) there is neither, and the page works as it is.
'use strict';
/* global takeFiles */

if (location.protocol.startsWith('http') && 'serviceWorker' in navigator) {
  navigator.serviceWorker.register('service_worker.js').catch(() => {
    // no offline copy then: the page works as it is
  });
}

if ('launchQueue' in window) {
  window.launchQueue.setConsumer(async ({ files }) => {
    const opened = await Promise.all(files.map(async (handle) => ({ file: await handle.getFile(), path: handle.name })));
    takeFiles(opened);
  });
}
