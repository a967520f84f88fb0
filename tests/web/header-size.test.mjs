// The page reads a picture's size from the start of its file (served
// pages), as the browser shows it: a JPEG turned a quarter by its EXIF
// orientation has its sides swapped.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const realpix = require('../../src/web/realpix.js');

// SOI, an APP1 EXIF block naming the orientation (in either byte order),
// then a baseline frame header of 60 x 40.
function jpegStart(orientation, little) {
  const word = (v) => (little ? [v & 255, v >> 8] : [v >> 8, v & 255]);
  const long = (v) => (little ? [v & 255, (v >> 8) & 255, 0, 0] : [0, 0, (v >> 8) & 255, v & 255]);
  const tiff = [...(little ? [0x49, 0x49] : [0x4d, 0x4d]), ...word(42), ...long(8), ...word(1),
    ...word(0x0112), ...word(3), ...long(1), ...word(orientation), 0, 0, ...long(0)];
  const exif = [0x45, 0x78, 0x69, 0x66, 0, 0, ...tiff];
  const app1 = [0xff, 0xe1, (exif.length + 2) >> 8, (exif.length + 2) & 255, ...exif];
  const sof = [0xff, 0xc0, 0, 17, 8, 0, 40, 0, 60, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1];
  return new Uint8Array([0xff, 0xd8, ...app1, ...sof]);
}

test('JPEG sizes for each orientation, in both byte orders', () => {
  for (const little of [true, false]) {
    for (let orientation = 1; orientation <= 8; ++orientation) {
      const turned = orientation >= 5;
      assert.deepEqual(realpix.readHeaderSize(jpegStart(orientation, little)),
        turned ? { width: 40, height: 60 } : { width: 60, height: 40 }, `orientation ${orientation}, little ${little}`);
    }
  }
});

test('real files, a start too short to tell, and files of other kinds', () => {
  const read = (path) => new Uint8Array(readFileSync(new URL(path, import.meta.url)));
  assert.deepEqual(realpix.readHeaderSize(read('../preview/data/sunrise.jpg')), { width: 320, height: 240 });
  assert.deepEqual(realpix.readHeaderSize(read('../preview/data/bounce.gif')), { width: 120, height: 90 });
  const whole = jpegStart(6, true);
  // Up to the frame header's width (the 19-byte header's ninth byte on) more bytes are needed.
  const known = whole.length - 19 + 9;
  for (let size = 0; size < known; ++size) assert.equal(realpix.readHeaderSize(whole.slice(0, size)), undefined, `${size} bytes`);
  assert.deepEqual(realpix.readHeaderSize(whole.slice(0, known)), { width: 40, height: 60 });
  assert.equal(realpix.readHeaderSize(new TextEncoder().encode('not a picture at all')), null);
  // A damaged EXIF block (its directory past its end) turns nothing.
  const damaged = jpegStart(6, true);
  damaged[16] = 0xff;
  damaged[17] = 0xff;
  assert.deepEqual(realpix.readHeaderSize(damaged), { width: 60, height: 40 });
});
