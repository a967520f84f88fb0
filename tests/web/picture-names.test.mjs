// The web page reads picture names as the previewer does: the table of
// cases in tests/data/picture-names.json, which the C++ tests pass too.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const realpix = require('../../src/web/realpix.js');
const table = JSON.parse(readFileSync(new URL('../data/picture-names.json', import.meta.url), 'utf8'));

// The page's folder, as a browser holds it.
const base = 'https://example.org/shows/my%20show/index.html';

test('relative names are URL references, then names as written', () => {
  const files = new Set(table.files);
  for (const c of table.cases) {
    const candidates = realpix.pictureCandidates(c.name);
    // Each reading asks for exactly its file.
    for (const candidate of candidates) {
      const asked = decodeURIComponent(new URL(candidate.url, base).pathname);
      assert.equal(asked, '/shows/my show/' + candidate.path, c.name);
    }
    const found = candidates.find((candidate) => files.has(candidate.path));
    assert.equal(found ? found.path : '', c.file, c.name);
    assert.equal(found ? found.reading : 'none', c.reading, c.name);
  }
});

test('other forms of names', () => {
  const cases = [
    // an http(s) URL: its file name in image/, then beside the page
    ['http://server/a/b%20c.jpg?x=1', ['image/b c.jpg', 'b c.jpg']],
    // file: URLs read as a local path, decoded first
    ['file:///srv/a%20b.jpg', ['/srv/a b.jpg', '/srv/a%20b.jpg']],
    ['file://localhost/srv/c.jpg', ['/srv/c.jpg']],
    // backslashes and blanks around the name
    ['  image\\d.jpg ', ['image/d.jpg']],
  ];
  for (const [name, paths] of cases) assert.deepEqual(realpix.pictureCandidates(name).map((c) => c.path), paths, name);
});
