// The page's offline copy follows the build: its version is made from
// every file it keeps, each file is fetched afresh when a new version
// installs (never the browser's cached copy of the build before), and it
// holds every file the page asks for, 7-Zip's too.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';
import { STEP_DEADLINE, BUILD_WEB, ROOT, work, randomArt, fixture, openPage, upload, converted, archivesOpened, waitFor } from './support.mjs';
import { repeatedZip } from './hostile.mjs';

const PAGE_SCRIPTS = ['app.js', 'programs.js', 'sevenzip.js'];

// A built page's copy of its own, with its service worker written afresh.
function pageCopy() {
  const folder = mkdtempSync(join(work, 'page-'));
  cpSync(BUILD_WEB, folder, { recursive: true, filter: (path) => !path.includes('/obj') });
  return folder;
}

// The files and version a built service worker holds.
function workerFacts(folder) {
  const worker = readFileSync(join(folder, 'service_worker.js'), 'utf8');
  return { files: JSON.parse(/PAGE_FILES = (\[.*\]);/.exec(worker)[1]), version: /PAGE_VERSION = "(.*)";/.exec(worker)[1] };
}

// The service worker written afresh for the files the build's own keeps.
function writeWorker(folder) {
  const built = workerFacts(BUILD_WEB).files.filter((file) => file !== './');
  execFileSync('node', [join(ROOT, 'web/offline_copy.mjs'), folder, ...built]);
  return workerFacts(folder);
}

test('the offline copy\'s version changes with every file it keeps', () => {
  const folder = pageCopy();
  const first = writeWorker(folder);
  assert.deepEqual(PAGE_SCRIPTS.filter((script) => !first.files.includes(script)), []);
  const versions = new Set([first.version]);
  for (const file of first.files.filter((name) => name !== './')) {
    appendFileSync(join(folder, file), '\n');
    versions.add(writeWorker(folder).version);
  }
  assert.equal(versions.size, first.files.length, 'a file whose change kept the version');
});

test('served as `make serve` serves it, a new build replaces the offline copy, which holds all the page asks for, 7-Zip too', async () => {
  const folder = pageCopy();
  const { files } = writeWorker(folder);
  // Every answer says the file is years old, and nothing of how long to keep it:
  // a browser then keeps it for weeks, as it may.
  const asked = new Set();
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    asked.add(path);
    try {
      const body = readFileSync(join(folder, path.endsWith('/') ? path + 'index.html' : path));
      const type = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png' }[extname(path)] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type, 'Last-Modified': 'Wed, 01 Jan 2020 00:00:00 GMT' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const address = `http://127.0.0.1:${server.address().port}`;
  const zip = fixture('OFFLINE.zip', repeatedZip([{ name: 'IN.ART', bytes: randomArt(20, 4, 5) }]));
  const page = await openPage();
  const installed = (version) => waitFor(page, `the offline copy ${version} in charge`, async (version) => {
    const keys = await caches.keys();
    return navigator.serviceWorker.controller !== null && keys.length === 1 && keys[0] === 'page-' + version;
  }, version);
  try {
    await page.goto(address + '/index.html', { timeout: STEP_DEADLINE });
    await waitFor(page, 'the page to be ready', () => document.body.dataset.ready === 'yes');
    await installed(workerFacts(folder).version);
    await upload(page, '#picture-files', [zip]);
    await archivesOpened(page, 1);
    await converted(page, 1);
    const missing = [...asked].map((path) => (path === '/' ? './' : path.slice(1))).filter((file) => file !== 'service_worker.js' && !files.includes(file));
    assert.deepEqual(missing, [], 'asked for but not kept offline');

    // A new build: its page says so in its title.
    const html = join(folder, 'index.html');
    writeFileSync(html, readFileSync(html, 'utf8').replace('<title>', '<title>New build: '));
    const { version } = writeWorker(folder);
    await page.reload({ timeout: STEP_DEADLINE });
    await installed(version);
    await page.reload({ timeout: STEP_DEADLINE });
    await waitFor(page, 'the page to be ready', () => document.body.dataset.ready === 'yes');
    assert.match(await page.title(), /^New build: /);

    // With the server gone, the copy opens an archive (7-Zip is in it).
    server.close();
    server.closeAllConnections();
    await page.reload({ timeout: STEP_DEADLINE });
    await waitFor(page, 'the page to be ready', () => document.body.dataset.ready === 'yes');
    await upload(page, '#picture-files', [zip]);
    await archivesOpened(page, 1);
    await converted(page, 1);
    assert.equal(await page.$eval('#archive-notes .archive-summary', (note) => note.textContent), 'OFFLINE.zip: 1 ART picture taken');
  } finally {
    server.close();
    await page.close();
  }
});
