// The web page's reader against the table of cases the previewer's reader
// passes too (tests/data/realpix-reader-cases.json).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const realpix = require('../../src/web/realpix.js');
const table = JSON.parse(readFileSync(new URL('../data/realpix-reader-cases.json', import.meta.url), 'utf8'));

function rectOf(rect) {
  return rect && rect.set ? [rect.x, rect.y, rect.width, rect.height] : null;
}

// The fields of an effect as the table writes them.
function effectAsTable(effect) {
  return {
    kind: effect.kind, start: effect.start, duration: effect.duration, target: effect.target, color: effect.color,
    push: effect.push, direction: effect.direction, aspect: effect.aspect, url: effect.url,
    src: rectOf(effect.src), dst: rectOf(effect.dst),
  };
}

for (const c of table.cases) {
  test(c.about, () => {
    const timeline = realpix.readScript(c.script);
    assert.equal(timeline.error, '');
    const messages = timeline.warnings.map((w) => w.message);
    for (const [field, value] of Object.entries(c.head || {})) assert.equal(timeline.head[field], value, field);
    if (c.images) assert.deepEqual(timeline.images.map((i) => [i.handle, i.name]), c.images);
    if (c.effects) {
      assert.equal(timeline.effects.length, c.effects.length, 'effects');
      c.effects.forEach((expected, i) => {
        const got = effectAsTable(timeline.effects[i]);
        for (const [field, value] of Object.entries(expected)) assert.deepEqual(got[field], value, `effect ${i} ${field}`);
      });
    }
    for (const part of c.warnings || [])
      assert.ok(messages.some((m) => m.includes(part)), `no warning says "${part}": ${JSON.stringify(messages)}`);
    if (c.clean) assert.deepEqual(messages, []);
  });
}

test('a text without <imfl> is no script', () => {
  const timeline = realpix.readScript('<html><body>hello</body></html>');
  assert.match(timeline.error, /imfl/);
  assert.equal(timeline.effects.length, 0);
});

test('clock times: forms, limits and what is no time', () => {
  const cases = [
    ['2.5', 2500], ['1:30', 90000], ['1:30:00', 5400000], ['1:00:00:00.001', 86400001], ['0.05', 50],
    [' 7 ', 7000], ['1.2345', null], ['1:2:3:4:5', null], ['a', null], ['-1', null], ['1.', null], ['', null],
    ['24:20:31:23.648', null],
  ];
  for (const [text, ms] of cases) assert.equal(realpix.parseClockTime(text), ms, text);
  assert.equal(realpix.parseMilliseconds('2147483647'), 2147483647);
  assert.equal(realpix.parseMilliseconds('2147483648'), null);
  assert.equal(realpix.formatTime(3723004), '1:02:03.004');
});

test('the embedded text comes back whole, whatever it holds', () => {
  const text = '<imfl><!-- </script> & &lt; &amp;lt; --></imfl>';
  const embedded = text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
  assert.ok(!embedded.includes('</script'));
  assert.equal(realpix.unescapeEmbedded(embedded), text);
});

test('the link shown is that of the effect begun last, else the head\'s', () => {
  const timeline = realpix.readScript('<imfl><head width="8" height="8" bitrate="1" duration="100" timeformat="milliseconds" url="http://h/"/>' +
    '<fill start="10" color="red" url="http://a/"/><fill start="50" color="red"/><fill start="30" color="red" url="http://b/"/><fill start="200" color="red" url="http://late/"/></imfl>');
  const cases = [[0, 'http://h/'], [10, 'http://a/'], [40, 'http://b/'], [60, 'http://h/'], [100, 'http://h/']];
  for (const [ms, link] of cases) assert.equal(realpix.findLink(timeline, ms), link, String(ms));
});

// Where the previewer's XML reader gives up on the rest of the tag, the page
// reads a value without quotes up to the next blank, and says so.
test('values without quotes', () => {
  const timeline = realpix.readScript('<imfl><head width=8 height="8" bitrate="1" duration="10"/><fill start=1 color=blue/></imfl>');
  assert.equal(timeline.head.width, 8);
  assert.deepEqual(timeline.effects.map((e) => [e.start, e.color]), [[1000, 255]]);
  assert.deepEqual(timeline.warnings.map((w) => w.message), [
    "<head>: the value of 'width' has no quotes; read up to the next blank",
    "<fill>: the value of 'start' has no quotes; read up to the next blank",
    "<fill>: the value of 'color' has no quotes; read up to the next blank",
  ]);
});

// Any text gives a playable timeline or the error of no script, never an exception.
test('cut and changed scripts never throw', () => {
  let seed = 777;
  const random = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff;
  const noise = '<>/"\'=&;!-: \n0a';
  for (const c of table.cases) {
    for (let round = 0; round < 100; ++round) {
      let text = c.script.slice(0, Math.floor(random() * (c.script.length + 1)));
      for (let k = 0; k < 3; ++k) {
        const at = Math.floor(random() * (text.length + 1));
        text = text.slice(0, at) + noise[Math.floor(random() * noise.length)] + text.slice(at + 1);
      }
      const timeline = realpix.readScript(text);
      assert.ok(Number.isInteger(timeline.head.width) && timeline.head.width >= 1 && timeline.head.width <= 2147483647, text);
      assert.ok(timeline.head.duration >= 0, text);
      for (const effect of timeline.effects) assert.ok(effect.start >= 0 && effect.duration >= 0, text);
    }
  }
});
