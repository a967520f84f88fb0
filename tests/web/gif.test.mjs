// The page's own GIF reader, which plays animations frame by frame: its
// frames against those Pillow composes for the same files, and malformed
// files refused with an error (never a hang or a read past the end).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const realpix = require('../../src/web/realpix.js');
const read = (path) => new Uint8Array(readFileSync(new URL(path, import.meta.url)));

const hex = (pixels, width, y) => Array.from(pixels.slice(y * width * 4, (y + 1) * width * 4), (b) => b.toString(16).padStart(2, '0')).join('');

test('an interlaced animation with a transparent colour and disposal', () => {
  const gif = realpix.decodeGif(read('data/interlaced.gif'));
  const expected = JSON.parse(readFileSync(new URL('data/interlaced.json', import.meta.url), 'utf8'));
  assert.equal(gif.width, expected.width);
  assert.equal(gif.height, expected.height);
  // A delay under 20 ms shows for 100 ms, as browsers show it.
  assert.deepEqual(gif.frames.map((f) => f.delay), expected.delays);
  gif.frames.forEach((frame, i) => {
    for (let y = 0; y < gif.height; ++y) assert.equal(hex(frame.pixels, gif.width, y), expected.rows[i][y], `frame ${i} row ${y}`);
  });
});

test('the previewer\'s animation fixture', () => {
  const gif = realpix.decodeGif(read('../preview/data/bounce.gif'));
  assert.deepEqual([gif.width, gif.height, gif.frames.map((f) => f.delay)], [120, 90, [500, 500]]);
  const at = (frame, x, y) => Array.from(gif.frames[frame].pixels.slice((y * 120 + x) * 4, (y * 120 + x) * 4 + 4));
  assert.deepEqual(at(0, 30, 45), [200, 40, 40, 255]);
  assert.deepEqual(at(1, 90, 45), [40, 40, 200, 255]);
  assert.deepEqual(at(1, 30, 45), [250, 250, 250, 255]);
});

test('malformed files: every truncation and corrupted bytes end in an error or frames', () => {
  const whole = read('data/interlaced.gif');
  for (let size = 0; size < whole.length; ++size) {
    try {
      realpix.decodeGif(whole.slice(0, size));
    } catch (error) {
      assert.ok(error instanceof Error);
    }
  }
  assert.throws(() => realpix.decodeGif(new TextEncoder().encode('GIF89a')), /ends early/);
  assert.throws(() => realpix.decodeGif(new TextEncoder().encode('PNG...not a gif')), /no GIF file/);
  // Bytes changed at random places (a fixed sequence, so a failure repeats).
  let seed = 12345;
  const random = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff;
  for (let round = 0; round < 300; ++round) {
    const bytes = whole.slice();
    for (let k = 0; k < 4; ++k) bytes[Math.floor(random() * bytes.length)] = Math.floor(random() * 256);
    try {
      const gif = realpix.decodeGif(bytes);
      for (const frame of gif.frames) assert.equal(frame.pixels.length, gif.width * gif.height * 4);
    } catch (error) {
      assert.ok(error instanceof Error);
    }
  }
});
