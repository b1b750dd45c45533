// What every part of the page shows things with: its elements, found once,
// new elements, failures, sizes, and links to files that are made into
// addresses only when someone follows them.

export const ui = {};
const ELEMENT_IDS = ['archive-notes', 'cards', 'clear-all', 'clear-pictures', 'clear-dialog', 'clear-question', 'clear-confirm',
  'clear-cancel', 'download-all', 'download-done', 'failed-bar', 'format', 'library-files',
  'library-halves', 'library-list', 'works-offline', 'only-failed', 'first-failed', 'failed-links', 'picture-files', 'progress', 'progress-line',
  'progress-text', 'progress-spoken', 'reverse', 'x-density', 'x-density-problem', 'y-density',
  'y-density-problem', 'zip-link', 'sample', 'viewer', 'viewer-title', 'viewer-image', 'viewer-zoom', 'viewer-close'];
for (const id of ELEMENT_IDS) {
  ui[id.replace(/-([a-z])/g, (match, letter) => letter.toUpperCase())] = document.getElementById(id);
}

export function element(tag, properties = {}, children = []) {
  const node = Object.assign(document.createElement(tag), properties);
  for (const child of children) node.append(child);
  return node;
}

// The one way the page shows a failure: a line of its own, read out at
// once; showFailure puts it at the end of `container`.
export function failureLine(text) {
  return element('p', { className: 'error', textContent: text, role: 'alert' });
}

export function showFailure(container, text) {
  const line = failureLine(text);
  container.append(line);
  return line;
}

// What a program said, folded away under the page's own words:
// [{ text, className }] each a paragraph, those without text left out.
export function programSaid(program, paragraphs) {
  const said = paragraphs.filter(({ text }) => text).map(({ text, className }) => element('p', { className, textContent: text }));
  return said.length ? [element('details', { className: 'said-by' }, [element('summary', { textContent: `What ${program} said` }), ...said])] : [];
}

// Blob addresses the page holds, so that each is revoked once nothing
// shows it: `owner` is the card or list item the address belongs to.
const liveUrls = new Map();  // owner -> [url]

export function blobUrl(owner, blob) {
  const url = URL.createObjectURL(blob);
  if (!liveUrls.has(owner)) liveUrls.set(owner, []);
  liveUrls.get(owner).push(url);
  return url;
}

export function revokeUrls(owner) {
  for (const url of liveUrls.get(owner) || []) URL.revokeObjectURL(url);
  liveUrls.delete(owner);
}

// A download link for `blob` named `name`, whose address is made when the
// pointer or the focus comes to it (or it is clicked), not before: a batch
// of a thousand cards then makes no address nobody asks for.
export function fileLink(owner, blob, name, properties = {}) {
  const link = element('a', { download: name, textContent: name, ...properties });
  link.href = '#';
  const give = () => {
    if (link.dataset.ready) return;
    link.href = blobUrl(owner, blob);
    link.dataset.ready = 'yes';
  };
  for (const event of ['pointerenter', 'focus', 'click']) link.addEventListener(event, give);
  return link;
}

// "Clear the pictures" is there while a card or an archive's note is,
// "Clear everything" while anything is: a library or a half of one too.
export function showClearable() {
  ui.clearPictures.disabled = ui.cards.children.length === 0 && ui.archiveNotes.children.length === 0;
  ui.clearAll.disabled = ui.clearPictures.disabled && ui.libraryList.children.length === 0 && ui.libraryHalves.children.length === 0;
}

// A link to a line folded away in a <details> (an archive's note) opens it
// first, so that the browser has somewhere to take the reader.
document.addEventListener('click', (event) => {
  const link = event.target.closest && event.target.closest('a[href^="#"]');
  const target = link && link.getAttribute('href').length > 1 && document.getElementById(link.getAttribute('href').slice(1));
  const folded = target && target.closest('details');
  if (folded) folded.open = true;
});
