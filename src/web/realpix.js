// A RealPix player for the web page that Slidewright publishes. One file, no
// dependencies: it reads the script text embedded in the page, loads the
// pictures it names and draws the display on a canvas. Loaded by node, it
// exports its pure parts (the reader, picture names, geometry) for tests.
(function (root) {
  'use strict';

  // ---- The reader --------------------------------------------------------

  const COLOR_NAMES = {
    black: 0x000000, white: 0xffffff, gray: 0x808080, silver: 0xc0c0c0,
    maroon: 0x800000, red: 0xff0000, olive: 0x808000, yellow: 0xffff00,
    green: 0x008000, lime: 0x00ff00, teal: 0x008080, aqua: 0x00ffff,
    navy: 0x000080, blue: 0x0000ff, purple: 0x800080, fuchsia: 0xff00ff,
  };
  const MAX_MS = 2147483647;
  const MAX_DISPLAY_SIDE = 2147483647; // any size our writer takes from a first picture
  const MAX_WARNINGS = 10000;
  // decodeGif, collecting frames, keeps at most this many bytes of them
  // (the page keeps its frames within its one picture budget instead).
  const GIF_BUDGET_BYTES = 256 * 1024 * 1024;

  // A colour as 0xRRGGBB: one of the sixteen names, #RRGGBB, rgb(r,g,b) or
  // 0x00BBGGRR; null for anything else.
  function parseColor(text) {
    const compact = String(text).trim().toLowerCase().replace(/[ \t]/g, '');
    if (Object.prototype.hasOwnProperty.call(COLOR_NAMES, compact)) return COLOR_NAMES[compact];
    let m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/.exec(compact);
    if (m) return (parseInt(m[1], 16) << 16) | (parseInt(m[2], 16) << 8) | parseInt(m[3], 16);
    m = /^rgb\((\d{1,3}),(\d{1,3}),(\d{1,3})\)$/.exec(compact);
    if (m && [m[1], m[2], m[3]].every((c) => Number(c) <= 255))
      return (Number(m[1]) << 16) | (Number(m[2]) << 8) | Number(m[3]);
    m = /^0x00([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/.exec(compact);
    if (m) return (parseInt(m[3], 16) << 16) | (parseInt(m[2], 16) << 8) | parseInt(m[1], 16);
    return null;
  }

  function isDigits(text) {
    return /^[0-9]{1,10}$/.test(text);
  }

  // A whole number of milliseconds, or null.
  function parseMilliseconds(text) {
    const trimmed = String(text).trim();
    if (!isDigits(trimmed)) return null;
    const value = Number(trimmed);
    return value > MAX_MS ? null : value;
  }

  // dd:hh:mm:ss.xyz, only the seconds required, a fraction of one to three
  // digits: "2.5" is 2500, "1:30" 90000.
  function parseClockTime(text) {
    const parts = String(text).trim().split(':');
    if (parts.length > 4) return null;
    const m = /^([0-9]{1,10})(?:\.([0-9]{1,3}))?$/.exec(parts[parts.length - 1]);
    if (!m) return null;
    let total = Number(m[1]) * 1000 + (m[2] ? Number(m[2].padEnd(3, '0')) : 0);
    const units = [60000, 3600000, 86400000];
    for (let i = 1; i < parts.length; ++i) {
      const part = parts[parts.length - 1 - i];
      if (!isDigits(part)) return null;
      total += Number(part) * units[i - 1];
    }
    return total > MAX_MS ? null : total;
  }

  function parseTime(text, milliseconds) {
    return milliseconds ? parseMilliseconds(text) : parseClockTime(text);
  }

  const XML_ENTITIES = new Map([['amp', '&'], ['lt', '<'], ['gt', '>'], ['quot', '"'], ['apos', "'"]]);

  // The five entities of XML and character references; any other entity
  // is dropped (never expanded), a bare "&" stays.
  function decodeEntities(text) {
    return text.replace(/&(#[0-9]{1,7}|#x[0-9a-fA-F]{1,6}|[A-Za-z_][-A-Za-z0-9_.]*);/g, (all, ref) => {
      if (ref[0] === '#') {
        const code = ref[1] === 'x' ? parseInt(ref.slice(2), 16) : parseInt(ref.slice(1), 10);
        return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : all;
      }
      return XML_ENTITIES.has(ref) ? XML_ENTITIES.get(ref) : '';
    });
  }

  function countLines(text, from, to) {
    let lines = 0;
    for (let i = from; i < to; ++i) if (text.charCodeAt(i) === 10) ++lines;
    return lines;
  }

  // Comments go wherever they stand, inside a start tag too; their line
  // ends stay so that line numbers keep.
  function removeComments(text) {
    return text.replace(/<!--[\s\S]*?(?:-->|$)/g, (comment) => comment.replace(/[^\n]/g, ' '));
  }

  const ATTRIBUTE = /([A-Za-z_][-A-Za-z0-9_:.]*)\s*(?:=\s*("[^"]*"?|'[^']*'?|[^\s"'>\/]+))?/g;

  // The start tags of the text, each {name, attributes: [[name, value]], line}.
  function readTags(text) {
    const clean = removeComments(text);
    const tags = [];
    const tagPattern = /<([!?\/]?)([A-Za-z_][-A-Za-z0-9_:.]*)((?:"[^"]*"|'[^']*'|[^<>"'])*)>?/g;
    let line = 1;
    let last = 0;
    for (let m; (m = tagPattern.exec(clean)); ) {
      line += countLines(clean, last, m.index);
      last = m.index;
      if (m[1]) continue; // end tags, declarations, processing instructions
      const attributes = [];
      const unquoted = [];
      const body = m[3];
      ATTRIBUTE.lastIndex = 0;
      for (let a; (a = ATTRIBUTE.exec(body)); ) {
        let value = a[2] === undefined ? '' : a[2];
        if (a[2] !== undefined && value[0] !== '"' && value[0] !== "'") unquoted.push(a[1].toLowerCase());
        if (value[0] === '"' || value[0] === "'") value = value.slice(1, value.endsWith(value[0]) && value.length > 1 ? -1 : undefined);
        attributes.push([a[1], decodeEntities(value)]);
      }
      tags.push({ name: m[2].toLowerCase(), attributes, unquoted, line });
    }
    return tags;
  }

  // One tag's attributes, read the way the previewer reads them.
  class Attributes {
    constructor(tag, known, warnings) {
      this.element = tag.name;
      this.line = tag.line;
      this.warnings = warnings;
      this.values = new Map();
      for (const [written, value] of tag.attributes) {
        const name = written.toLowerCase();
        if (!known.includes(name)) this.warn(`unknown attribute '${name}' ignored`);
        else if (this.values.has(name)) this.warn(`attribute '${name}' given twice; the first one counts`);
        else this.values.set(name, value);
      }
      // Read up to the next blank, where the previewer's reader skips the rest of the tag.
      for (const name of tag.unquoted || []) this.warn(`the value of '${name}' has no quotes; read up to the next blank`);
    }
    has(name) { return this.values.has(name); }
    find(name) { return this.values.has(name) ? this.values.get(name) : null; }
    warn(message) {
      if (this.warnings.length < MAX_WARNINGS) this.warnings.push({ line: this.line, message: `<${this.element}>: ${message}` });
    }
    warnValue(name, value, expected, instead) {
      this.warn(`${name}="${value.slice(0, 40)}" is not ${expected}; ignored` + (instead ? `, ${instead} is used` : ''));
    }
    integer(name, min, max) {
      const text = this.find(name);
      if (text === null) return null;
      const value = parseMilliseconds(text);
      if (value === null || value < min || value > max) {
        this.warnValue(name, text, `a whole number from ${min} to ${max}`);
        return null;
      }
      return value;
    }
    time(name, milliseconds) {
      const text = this.find(name);
      if (text === null) return null;
      const value = parseTime(text, milliseconds);
      if (value === null) this.warnValue(name, text, milliseconds ? 'a time in milliseconds' : 'a time (dd:hh:mm:ss.xyz)');
      return value;
    }
    color(name, instead) {
      const text = this.find(name);
      if (text === null) return null;
      const value = parseColor(text);
      if (value === null) this.warnValue(name, text, 'a colour', instead);
      return value;
    }
    choice(name, choices, instead) {
      const text = this.find(name);
      if (text === null) return null;
      const index = choices.indexOf(text.toLowerCase());
      if (index < 0) this.warnValue(name, text, choices.join(' or '), instead);
      return index < 0 ? null : index;
    }
    boolean(name, instead) {
      const index = this.choice(name, ['false', 'true'], instead);
      return index === null ? null : index === 1;
    }
    rect(prefix) {
      const rect = { x: 0, y: 0, width: 0, height: 0, set: false };
      [['x', 'x'], ['y', 'y'], ['w', 'width'], ['h', 'height']].forEach(([suffix, field]) => {
        const value = this.integer(prefix + suffix, 0, 1000000);
        if (value !== null) {
          rect[field] = value;
          rect.set = true;
        }
      });
      return rect;
    }
  }

  const HEAD_ATTRIBUTES = ['width', 'height', 'duration', 'bitrate', 'title', 'author', 'copyright', 'timeformat',
    'background-color', 'background', 'url', 'aspect', 'maxfps', 'preroll', 'start'];
  const COMMON = ['start', 'url', 'maxfps', 'aspect'];
  const SRC_DST = ['srcx', 'srcy', 'srcw', 'srch', 'dstx', 'dsty', 'dstw', 'dsth'];
  const EFFECTS = {
    fill: { target: false, duration: false, color: true, attributes: ['color', 'dstx', 'dsty', 'dstw', 'dsth'] },
    fadein: { target: true, duration: true, color: false, attributes: ['duration', 'target', ...SRC_DST] },
    crossfade: { target: true, duration: true, color: false, attributes: ['duration', 'target', ...SRC_DST] },
    fadeout: { target: false, duration: true, color: true, attributes: ['duration', 'color', 'dstx', 'dsty', 'dstw', 'dsth'] },
    wipe: { target: true, duration: true, color: false, attributes: ['type', 'direction', 'duration', 'target', ...SRC_DST] },
    viewchange: { target: false, duration: true, color: false, attributes: ['duration', ...SRC_DST] },
    animate: { target: true, duration: true, color: false, attributes: ['duration', 'target', ...SRC_DST] },
  };
  const DIRECTIONS = ['left', 'right', 'up', 'down'];

  function readHead(tag, timeline) {
    const a = new Attributes(tag, HEAD_ATTRIBUTES, timeline.warnings);
    const head = timeline.head;
    timeline.headRead = a.values.size > 0;
    head.milliseconds = a.choice('timeformat', ['dd:hh:mm:ss.xyz', 'milliseconds'], 'dd:hh:mm:ss.xyz') === 1;
    for (const name of ['width', 'height', 'duration', 'bitrate']) if (!a.has(name)) a.warn(`no ${name} given`);
    head.width = a.integer('width', 1, MAX_DISPLAY_SIDE) ?? head.width;
    head.height = a.integer('height', 1, MAX_DISPLAY_SIDE) ?? head.height;
    head.duration = a.time('duration', head.milliseconds) ?? 0;
    head.bitrate = a.integer('bitrate', 0, MAX_MS) ?? 0;
    // Older scripts spell the colour "background".
    head.background = a.color(a.has('background-color') ? 'background-color' : 'background', 'black') ?? 0;
    head.aspect = a.boolean('aspect', 'true') ?? true;
    head.maxfps = a.integer('maxfps', 0, 1000) ?? 0;
    head.preroll = a.time('preroll', head.milliseconds) ?? 0;
    head.start = a.time('start', head.milliseconds) ?? 0;
    for (const name of ['title', 'author', 'copyright', 'url']) if (a.has(name)) head[name] = a.find(name);
  }

  function readImage(tag, timeline, declared) {
    const a = new Attributes(tag, ['handle', 'name', 'mime'], timeline.warnings);
    const handle = a.integer('handle', 1, MAX_MS);
    const name = a.find('name');
    if (handle === null || !name) return a.warn('needs a handle and a name; skipped');
    if (declared.has(handle)) return a.warn(`handle ${handle} declared twice; the first one counts`);
    timeline.images.push({ handle, name, line: tag.line });
    declared.set(handle, timeline.effects.length);
  }

  function readEffect(tag, syntax, timeline) {
    const a = new Attributes(tag, [...syntax.attributes, ...COMMON], timeline.warnings);
    const ms = timeline.head.milliseconds;
    const effect = {
      kind: tag.name, line: tag.line, start: 0, duration: 0, target: 0, color: 0, push: false,
      direction: 'left', aspect: null, url: '', src: null, dst: null,
    };
    const start = a.time('start', ms);
    if (start === null) return a.warn('no usable start; skipped');
    effect.start = start;
    if (syntax.duration) {
      if (!a.has('duration')) a.warn('no duration given; it completes at once');
      effect.duration = a.time('duration', ms) ?? 0;
    }
    if (syntax.target) {
      const target = a.integer('target', 1, MAX_MS);
      if (target === null) return a.warn('no usable target; skipped');
      effect.target = target;
    }
    if (syntax.color) {
      if (!a.has('color')) a.warn('no color given; black is used');
      effect.color = a.color('color', 'black') ?? 0;
    }
    if (tag.name === 'wipe') {
      if (!a.has('type') || !a.has('direction')) a.warn('needs a type and a direction; a normal wipe to the left is assumed');
      effect.push = a.choice('type', ['normal', 'push'], 'normal') === 1;
      effect.direction = DIRECTIONS[a.choice('direction', DIRECTIONS, 'left') ?? 0];
    }
    effect.src = a.rect('src');
    effect.dst = a.rect('dst');
    const aspect = a.boolean('aspect', "the head's aspect setting");
    if (aspect !== null) effect.aspect = aspect;
    if (a.has('url')) effect.url = a.find('url');
    timeline.effects.push(effect);
  }

  // Reads a script as the previewer does: {head, images, effects, warnings,
  // headRead, error}. error is set, and there are no effects, only for a text
  // that is no RealPix script (no <imfl>).
  function readScript(text) {
    const timeline = {
      head: { width: 320, height: 240, duration: 0, bitrate: 0, milliseconds: false, aspect: true, background: 0,
        title: '', author: '', copyright: '', url: '', maxfps: 0, preroll: 0, start: 0 },
      images: [], effects: [], warnings: [], headRead: false, error: '',
    };
    const warn = (line, message) => {
      if (timeline.warnings.length < MAX_WARNINGS) timeline.warnings.push({ line, message });
    };
    const tags = readTags(String(text));
    if (!tags.some((tag) => tag.name === 'imfl')) {
      timeline.error = 'no <imfl> element: not a RealPix script';
      return timeline;
    }
    const heads = tags.filter((tag) => tag.name === 'head');
    if (heads.length) readHead(heads[0], timeline);
    else warn(0, 'no <head>: a 320 x 240 black display is assumed');
    const declared = new Map();
    for (const tag of tags) {
      if (tag.name === 'imfl') continue;
      if (tag.name === 'head') {
        if (tag !== heads[0]) warn(tag.line, '<head> given twice; the first one counts');
      } else if (tag.name === 'image') {
        readImage(tag, timeline, declared);
      } else if (Object.prototype.hasOwnProperty.call(EFFECTS, tag.name)) {
        readEffect(tag, EFFECTS[tag.name], timeline);
      } else {
        warn(tag.line, `unknown element <${tag.name}> skipped`);
      }
    }
    timeline.effects = timeline.effects.filter((effect, index) => {
      if (effect.target === 0) return true;
      if (!declared.has(effect.target)) {
        warn(effect.line, `target ${effect.target} is never declared; effect skipped`);
        return false;
      }
      if (declared.get(effect.target) > index) warn(effect.line, `target ${effect.target} is declared after its use`);
      return true;
    });
    const head = timeline.head;
    if (head.duration > 0) {
      for (const effect of timeline.effects)
        if (effect.start > head.duration) warn(effect.line, `starts at ${formatTime(effect.start)}, after the clip ends; it never runs`);
    } else {
      // Without a duration the clip lasts until its last effect ends.
      for (const effect of timeline.effects) head.duration = Math.max(head.duration, Math.min(MAX_MS, effect.start + effect.duration));
    }
    return timeline;
  }

  // m:ss.xyz, or h:mm:ss.xyz from an hour on.
  function formatTime(ms) {
    ms = Math.max(0, Math.floor(ms));
    const pad = (n, w) => String(n).padStart(w, '0');
    const hours = Math.floor(ms / 3600000);
    const minutes = Math.floor(ms / 60000) % 60;
    const rest = `${pad(Math.floor(ms / 1000) % 60, 2)}.${pad(ms % 1000, 3)}`;
    return hours > 0 ? `${hours}:${pad(minutes, 2)}:${rest}` : `${minutes}:${rest}`;
  }

  // The page the display links to at ms: the url of the effect begun last,
  // or when it has none, the head's url.
  function findLink(timeline, ms) {
    let last = null;
    for (const effect of timeline.effects)
      if (effect.start <= ms && effect.start <= timeline.head.duration && (!last || effect.start >= last.start)) last = effect;
    return last && last.url ? last.url : timeline.head.url;
  }

  // ---- Picture names -----------------------------------------------------

  function utf8Bytes(text) {
    return Array.from(new TextEncoder().encode(text));
  }

  // The path of a URL reference as a browser takes it: before any "?" or
  // "#", each "%" and two hex digits one byte (UTF-8), any other "%" itself.
  function decodeUrlPath(reference) {
    const end = reference.search(/[?#]/);
    const bytes = utf8Bytes(end < 0 ? reference : reference.slice(0, end));
    const hex = (b) => (b >= 48 && b <= 57) || (b >= 65 && b <= 70) || (b >= 97 && b <= 102);
    const out = [];
    for (let i = 0; i < bytes.length; ++i) {
      if (bytes[i] === 37 && i + 2 < bytes.length && hex(bytes[i + 1]) && hex(bytes[i + 2])) {
        out.push(parseInt(String.fromCharCode(bytes[i + 1], bytes[i + 2]), 16));
        i += 2;
      } else {
        out.push(bytes[i]);
      }
    }
    return new TextDecoder().decode(new Uint8Array(out));
  }

  // A relative path written as a URL that asks for exactly that file.
  function encodePath(path) {
    return path.split('/').map(encodeURIComponent).join('/');
  }

  function lastSegment(url) {
    const path = url.replace(/[?#].*$/, '');
    return decodeUrlPath(path.slice(path.lastIndexOf('/') + 1));
  }

  // Where a script's picture name may lead, best guess first: each
  // {path, url, reading}, path the file relative to the script's folder
  // (absolute for a file: URL), url the reference the page loads. A
  // relative name is a URL reference (without query or fragment,
  // percent-decoded), then the name as written. An http(s) URL is never
  // fetched: its file name is looked for in image/, then beside the page.
  function pictureCandidates(name) {
    const text = String(name).trim().replace(/\\/g, '/');
    const candidates = [];
    const add = (path, reading) => {
      if (path && !candidates.some((c) => c.path === path)) candidates.push({ path, url: encodePath(path), reading });
    };
    if (/^https?:\/\//i.test(text)) {
      const file = lastSegment(text);
      add(file && 'image/' + file, 'url');
      add(file, 'url');
    } else if (/^file:/i.test(text)) {
      let path = text.slice(5);
      if (/^\/\/localhost\//i.test(path)) path = path.slice(11);
      else if (path.startsWith('///')) path = path.slice(2);
      add(decodeUrlPath(path), 'url');
      add(path, 'as written');
      for (const c of candidates) c.url = (c.path.startsWith('/') ? 'file://' : '') + c.url;
    } else {
      add(decodeUrlPath(text), 'url');
      add(text, 'as written');
    }
    return candidates;
  }

  // ---- Geometry (display pixels; rectangles {x, y, width, height}) --------

  function resolveRect(rect, boundsWidth, boundsHeight) {
    if (!rect || !rect.set) return { x: 0, y: 0, width: boundsWidth, height: boundsHeight };
    const x = Math.min(Math.max(rect.x, 0), boundsWidth);
    const y = Math.min(Math.max(rect.y, 0), boundsHeight);
    const width = rect.width > 0 ? Math.min(rect.width, boundsWidth - x) : boundsWidth - x;
    const height = rect.height > 0 ? Math.min(rect.height, boundsHeight - y) : boundsHeight - y;
    return { x, y, width, height };
  }

  function isEmptyRect(r) {
    return !(r.width > 0 && r.height > 0);
  }

  // The source fitted inside the destination, centred, when the aspect is kept.
  function fitRect(source, destination, keepAspect) {
    if (!keepAspect || isEmptyRect(source) || isEmptyRect(destination)) return destination;
    const scale = Math.min(destination.width / source.width, destination.height / source.height);
    const width = source.width * scale;
    const height = source.height * scale;
    return { x: destination.x + (destination.width - width) / 2, y: destination.y + (destination.height - height) / 2, width, height };
  }

  function interpolateRect(from, to, progress) {
    const mix = (a, b) => a + (b - a) * progress;
    const left = mix(from.x, to.x);
    const top = mix(from.y, to.y);
    return { x: left, y: top, width: mix(from.x + from.width, to.x + to.width) - left, height: mix(from.y + from.height, to.y + to.height) - top };
  }

  function containsRect(outer, inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
      inner.y + inner.height <= outer.y + outer.height;
  }

  // The direction the content moves in: towards the named side, or away
  // from it when fromNamedSide.
  function movement(direction, fromNamedSide) {
    const sign = fromNamedSide ? -1 : 1;
    return { left: [-sign, 0], right: [sign, 0], up: [0, -sign], down: [0, sign] }[direction] || [0, 0];
  }

  function wipeRevealed(area, direction, progress, fromNamedSide) {
    const [dx, dy] = movement(direction, fromNamedSide);
    const r = { ...area };
    if (dx > 0) r.width = area.width * progress;
    else if (dx < 0) { r.x = area.x + area.width - area.width * progress; r.width = area.width * progress; }
    else if (dy > 0) r.height = area.height * progress;
    else { r.y = area.y + area.height - area.height * progress; r.height = area.height * progress; }
    return r;
  }

  function pushStep(area, direction, fromNamedSide) {
    const [dx, dy] = movement(direction, fromNamedSide);
    return { x: dx * area.width, y: dy * area.height };
  }

  // A rectangle on whole pixels, its edges rounded.
  function toPixels(r) {
    const x = Math.round(r.x);
    const y = Math.round(r.y);
    return { x, y, width: Math.round(r.x + r.width) - x, height: Math.round(r.y + r.height) - y };
  }

  // The whole pixels a rectangle touches, and those it fills entirely.
  function outerPixels(r) {
    const x = Math.floor(r.x);
    const y = Math.floor(r.y);
    return { x, y, width: Math.ceil(r.x + r.width) - x, height: Math.ceil(r.y + r.height) - y };
  }

  function innerPixels(r) {
    const x = Math.ceil(r.x);
    const y = Math.ceil(r.y);
    return { x, y, width: Math.max(0, Math.floor(r.x + r.width) - x), height: Math.max(0, Math.floor(r.y + r.height) - y) };
  }

  function intersectRect(a, b) {
    const x = Math.max(a.x, b.x);
    const y = Math.max(a.y, b.y);
    const width = Math.min(a.x + a.width, b.x + b.width) - x;
    const height = Math.min(a.y + a.height, b.y + b.height) - y;
    return width > 0 && height > 0 ? { x, y, width, height } : { x: 0, y: 0, width: 0, height: 0 };
  }

  function sameRect(a, b) {
    return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
  }

  // ---- Drawing -----------------------------------------------------------

  // The display is kept after every so many completed effects, in at most
  // about 32 MB of copies (never fewer than two), so a jump back redraws a
  // short run. Behind an effect still running, a run of at least LAYER_RUN
  // completed effects that paint only opaque pixels is drawn once on a
  // transparent layer; a few such layers (about 16 MB) are kept.
  const CHECKPOINT_EVERY = 16;
  const CHECKPOINT_BYTES = 32 * 1024 * 1024;
  const MAX_CHECKPOINTS = 24;
  const LAYER_RUN = 8;
  const LAYER_BYTES = 16 * 1024 * 1024;
  const MAX_LAYERS = 4;
  // The most painted areas a walk back over completed effects remembers.
  const MAX_COVERS = 8;
  const NOT_COVERED = -1;
  // Pictures a frame asks to be decoded at once.
  const DECODE_AT_ONCE = 4;
  const MISSING_PICTURE = Object.freeze({ missing: true, width: 0, height: 0, frames: null });

  function cssColor(rgb) {
    return '#' + rgb.toString(16).padStart(6, '0');
  }

  function progressAt(effect, ms) {
    if (effect.duration <= 0 || ms >= effect.start + effect.duration) return 1;
    return (ms - effect.start) / effect.duration;
  }

  function makeCanvas(width, height) {
    if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(width, height);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    return canvas;
  }

  // Lets a canvas's pixels go at once rather than when the canvas is
  // collected.
  function release(canvas) {
    if (canvas.close) return canvas.close(); // a bitmap
    canvas.width = 0;
    canvas.height = 0;
  }

  function copyCanvas(from, to) {
    const context = to.getContext('2d');
    context.save();
    context.globalAlpha = 1;
    context.globalCompositeOperation = 'copy';
    context.drawImage(from, 0, 0);
    context.restore();
  }

  function drawsPicture(effect) {
    return effect.target !== 0 && effect.kind !== 'viewchange';
  }

  function sameView(a, b) {
    return a.handle === b.handle && a.aspect === b.aspect && sameRect(a.source, b.source) && sameRect(a.destination, b.destination);
  }

  // Thrown while drawing a frame that needs pictures not decoded yet; the
  // frame is drawn again once they are. What the renderer keeps stays
  // whole: an effect either is drawn completely or not begun.
  class PictureNeeded extends Error {
    constructor(handles) {
      super('pictures to decode first: ' + handles.join(' '));
      this.handles = handles;
    }
  }

  // Pictures decoded beforehand, handle to {source, width, height, scale,
  // frames: [{source, delay}] or null, missing, opaque}.
  class ReadyPictures {
    constructor(map) {
      this.map = map;
    }
    info(handle) { return this.map.get(handle) || MISSING_PICTURE; }
    get(handle) { return this.info(handle); }
    isDecoded() { return true; }
    opaque(handle) {
      const picture = this.info(handle);
      return picture.missing || picture.opaque === true;
    }
  }

  // The display of a clip at any instant: the background, then every effect
  // in document order at its own progress. pictures answers info(handle)
  // (the size, at once), get(handle) (the decoded picture) and
  // opaque(handle); the last two throw PictureNeeded until it is decoded.
  // A Map of decoded pictures serves as well. What the renderer keeps (the
  // display after runs of completed effects, layers of completed effects
  // behind a running one, its canvases) only saves work.
  class FrameRenderer {
    constructor(timeline, pictures, options = {}) {
      this.timeline = timeline;
      this.pictures = pictures instanceof Map ? new ReadyPictures(pictures) : pictures;
      this.fromNamedSide = !!options.wipeFromNamedSide;
      this.head = timeline.head;
      const frameBytes = Math.max(1, this.head.width * this.head.height * 4);
      this.maxCheckpoints = Math.min(Math.max(Math.floor(CHECKPOINT_BYTES / frameBytes), 2), MAX_CHECKPOINTS);
      this.maxLayers = Math.min(Math.max(Math.floor(LAYER_BYTES / frameBytes), 1), MAX_LAYERS);
      this.spare = []; // display-size canvases to use again
      this.display = makeCanvas(this.head.width, this.head.height);
      this.scratch = null; // what a push moves out, copied aside
      this.latest = { applied: 0, canvas: this.takeCanvas(), view: this.blankView(), pending: 0, due: false };
      this.clear(this.latest.canvas.getContext('2d'));
      this.checkpoints = []; // {applied, canvas, view}, by applied
      this.layers = []; // the most recently used first
      this.holding = false; // drawing the effects still running
    }

    blankView() {
      const empty = { x: 0, y: 0, width: 0, height: 0 };
      return { handle: 0, source: empty, destination: empty, aspect: this.head.aspect };
    }

    clear(context) {
      context.globalAlpha = 1;
      context.fillStyle = cssColor(this.head.background);
      context.fillRect(0, 0, this.head.width, this.head.height);
    }

    takeCanvas() {
      return this.spare.pop() || makeCanvas(this.head.width, this.head.height);
    }

    giveCanvas(canvas) {
      if (this.spare.length < 2) this.spare.push(canvas);
      else release(canvas);
    }

    isComplete(effect, ms) {
      return effect.start > this.head.duration || effect.start + effect.duration <= ms;
    }

    countComplete(ms) {
      const effects = this.timeline.effects;
      let complete = 0;
      while (complete < effects.length && this.isComplete(effects[complete], ms)) ++complete;
      return complete;
    }

    // The display at ms (clamped to the clip), drawn on this.display. The
    // running effect at index hidden, if any, is left out (its picture
    // shows above the display).
    render(ms, hidden = -1) {
      ms = Math.min(Math.max(ms, 0), this.head.duration);
      const effects = this.timeline.effects;
      const complete = this.countComplete(ms);
      const begun = [];
      for (let i = complete; i < effects.length && effects[i].start <= ms; ++i) if (drawsPicture(effects[i])) begun.push(effects[i].target);
      this.advance(complete, begun);
      copyCanvas(this.latest.canvas, this.display);
      const context = this.display.getContext('2d');
      const view = { ...this.latest.view };
      this.holding = true;
      try {
        this.drawRunning(context, complete, ms, hidden, view);
      } finally {
        this.holding = false;
      }
      return this.display;
    }

    drawRunning(context, complete, ms, hidden, view) {
      const effects = this.timeline.effects;
      for (let i = complete; i < effects.length;) {
        const effect = effects[i];
        const end = this.isComplete(effect, ms) ? this.findRunEnd(i, ms) : i;
        if (end - i >= LAYER_RUN) {
          this.layOver(context, this.getLayer(i, end, ms), view);
          i = end;
          continue;
        }
        if (effect.start <= ms) { // begun (an effect starting past the clip's end never does)
          if (i === hidden) this.applyUnseen(effect, view);
          else this.apply(context, effect, progressAt(effect, ms), ms - effect.start, view);
        }
        ++i;
      }
    }

    // The kept display after the first complete effects, from the nearest
    // kept copy. Effects a later one paints over are left undrawn, so only
    // the pictures still in sight are decoded.
    // The pictures of the effects begun after them (handles) are asked for
    // together with those the catching up draws, so they decode at once.
    advance(complete, begun = []) {
      const latest = this.latest;
      if (latest.applied === complete) return this.require(begun);
      if (latest.applied > complete) this.restore(complete);
      const from = latest.applied;
      const coveredBy = this.findCovered(from, complete);
      const drawn = this.timeline.effects.slice(from, complete)
        .filter((effect, i) => coveredBy[i] === NOT_COVERED && drawsPicture(effect) && effect.start <= this.head.duration);
      this.require([...drawn.map((effect) => effect.target), ...begun]);
      const context = latest.canvas.getContext('2d');
      for (; latest.applied < complete; ++latest.applied) {
        const index = latest.applied;
        const effect = this.timeline.effects[index];
        const cover = coveredBy[index - from];
        if (cover !== NOT_COVERED) {
          this.applyUnseen(effect, latest.view);
          latest.pending = Math.max(latest.pending, cover);
        } else if (effect.start <= this.head.duration) {
          this.apply(context, effect, 1, effect.duration, latest.view);
        }
        // A copy is kept only once every effect left out is painted over.
        latest.due = latest.due || (index + 1) % CHECKPOINT_EVERY === 0;
        if (latest.due && index >= latest.pending) {
          this.addCheckpoint(index + 1);
          latest.due = false;
        }
      }
    }

    // Throws PictureNeeded for those of the next few pictures to draw
    // (handles in drawing order) not decoded yet.
    require(handles) {
      const next = [...new Set(handles)].slice(0, DECODE_AT_ONCE);
      const missing = next.filter((handle) => !this.pictures.isDecoded(handle));
      if (missing.length) throw new PictureNeeded(missing);
    }

    restore(complete) {
      const latest = this.latest;
      let best = null;
      for (const checkpoint of this.checkpoints) if (checkpoint.applied <= complete) best = checkpoint;
      if (best) {
        copyCanvas(best.canvas, latest.canvas);
        latest.applied = best.applied;
        latest.view = { ...best.view };
      } else {
        this.clear(latest.canvas.getContext('2d'));
        latest.applied = 0;
        latest.view = this.blankView();
      }
      latest.pending = 0;
      latest.due = false;
    }

    addCheckpoint(applied) {
      const checkpoints = this.checkpoints;
      if (checkpoints.length && checkpoints[checkpoints.length - 1].applied >= applied) return;
      const canvas = this.takeCanvas();
      copyCanvas(this.latest.canvas, canvas);
      checkpoints.push({ applied, canvas, view: { ...this.latest.view } });
      if (checkpoints.length <= this.maxCheckpoints) return;
      // Thin out: keep every other one, so the copies spread over the whole clip.
      this.checkpoints = checkpoints.filter((checkpoint, i) => {
        if (i % 2 === 0) return true;
        this.giveCanvas(checkpoint.canvas);
        return false;
      });
    }

    // For each effect from .. to-1 (all complete), the later one of them
    // that paints over every pixel it could change, or NOT_COVERED.
    findCovered(from, to) {
      const effects = this.timeline.effects;
      const coveredBy = new Array(to - from).fill(NOT_COVERED);
      let covers = []; // [area, index], the earliest last
      for (let i = to; i-- > from;) {
        const effect = effects[i];
        if (effect.start > this.head.duration) continue;
        const reach = this.reach(effect);
        for (let k = covers.length - 1; reach && k >= 0; --k) {
          if (containsRect(covers[k][0], reach)) {
            coveredBy[i - from] = covers[k][1];
            break;
          }
        }
        if (coveredBy[i - from] !== NOT_COVERED) continue;
        const cover = this.cover(effect);
        if (!cover) continue;
        covers = covers.filter(([later]) => !containsRect(cover, later));
        if (covers.length === MAX_COVERS) covers.shift();
        covers.push([cover, i]);
      }
      return coveredBy;
    }

    // The pixels a complete effect may change, known from the picture's
    // size alone; null unless it draws a picture.
    reach(effect) {
      if (!drawsPicture(effect)) return null;
      const destination = resolveRect(effect.dst, this.head.width, this.head.height);
      const picture = this.pictures.info(effect.target);
      if ((effect.kind === 'wipe' && effect.push) || picture.missing) return isEmptyRect(destination) ? null : destination;
      const placement = this.place(effect, picture);
      if (isEmptyRect(placement.source) || isEmptyRect(destination)) return null;
      // A picture drawn into a rectangle changes no pixel outside it.
      const reach = intersectRect(outerPixels(fitRect(placement.source, placement.destination, placement.aspect)),
        { x: 0, y: 0, width: this.head.width, height: this.head.height });
      return isEmptyRect(reach) ? null : reach;
    }

    // The pixels a complete effect surely paints opaque over whatever was
    // there, or null; it may need the picture decoded to tell.
    cover(effect) {
      if (!this.paintsOpaque(effect)) return null;
      const destination = resolveRect(effect.dst, this.head.width, this.head.height);
      if (isEmptyRect(destination)) return null;
      if (!drawsPicture(effect) || (effect.kind === 'wipe' && effect.push)) return destination;
      const picture = this.pictures.info(effect.target);
      if (picture.missing) return destination; // the placeholder fills it
      const placement = this.place(effect, picture);
      if (isEmptyRect(placement.source)) return null;
      const cover = intersectRect(innerPixels(fitRect(placement.source, placement.destination, placement.aspect)), destination);
      return isEmptyRect(cover) ? null : cover;
    }

    // Whether a complete effect paints only opaque pixels.
    paintsOpaque(effect) {
      if (effect.kind === 'fill' || effect.kind === 'fadeout' || (effect.kind === 'wipe' && effect.push)) return true;
      if (effect.kind === 'viewchange') return false;
      return this.pictures.info(effect.target).missing || this.pictures.opaque(effect.target);
    }

    // A complete effect other than a view change without its pixels: only
    // what it leaves besides them (the picture a view change moves).
    applyUnseen(effect, view) {
      const destination = resolveRect(effect.dst, this.head.width, this.head.height);
      if (effect.kind === 'fill' || effect.kind === 'fadeout') return this.forgetCoveredView(destination, 1, view);
      if (effect.kind === 'viewchange') return;
      if (effect.kind === 'wipe' && effect.push && isEmptyRect(toPixels(destination))) return; // a push into nothing
      this.remember(this.place(effect, this.pictures.info(effect.target)), effect, view);
    }

    // One past the run of completed effects from first that each paint
    // only opaque pixels (a view change ends it: it draws from the view).
    findRunEnd(first, ms) {
      const effects = this.timeline.effects;
      let end = first;
      for (const layer of this.layers)
        if (layer.first === first && layer.completeFrom <= ms) end = layer.end; // complete and opaque still
      while (end < effects.length && this.isComplete(effects[end], ms) &&
        (effects[end].start > this.head.duration || this.paintsOpaque(effects[end]))) ++end;
      return end;
    }

    // The layer of the effects first .. end-1, all complete at ms.
    getLayer(first, end, ms) {
      let index = this.layers.findIndex((layer) => layer.first === first);
      if (index >= 0 && (this.layers[index].end > end || this.layers[index].completeFrom > ms)) {
        this.giveCanvas(this.layers[index].canvas); // it holds effects not complete at ms
        this.layers.splice(index, 1);
        index = -1;
      }
      let layer;
      if (index < 0) {
        const canvas = this.takeCanvas();
        canvas.getContext('2d').clearRect(0, 0, this.head.width, this.head.height);
        layer = { first, end: first, completeFrom: 0, canvas, viewKnown: false, viewEnd: first, viewBefore: null, viewAfter: null };
        this.layers.unshift(layer);
        if (this.layers.length > this.maxLayers) this.giveCanvas(this.layers.pop().canvas);
      } else {
        layer = this.layers.splice(index, 1)[0];
        this.layers.unshift(layer);
      }
      this.extendLayer(layer, end);
      return layer;
    }

    // A layer keeps what it has drawn, so its pictures need not stay.
    extendLayer(layer, end) {
      const context = layer.canvas.getContext('2d');
      const view = this.blankView(); // what the run leaves for a view change is worked out in layOver
      const holding = this.holding;
      this.holding = false;
      try {
        for (; layer.end < end; ++layer.end) {
          const effect = this.timeline.effects[layer.end];
          if (effect.start > this.head.duration) continue;
          this.apply(context, effect, 1, effect.duration, view);
          layer.completeFrom = Math.max(layer.completeFrom, effect.start + effect.duration);
        }
      } finally {
        this.holding = holding;
      }
    }

    // Lays a layer over the display: its pixels, and what its effects leave
    // for a view change (worked out again only when the view under it changes).
    layOver(context, layer, view) {
      context.save();
      context.globalAlpha = 1;
      context.drawImage(layer.canvas, 0, 0);
      context.restore();
      if (!layer.viewKnown || !sameView(layer.viewBefore, view)) {
        layer.viewBefore = { ...view };
        layer.viewAfter = { ...view };
        layer.viewEnd = layer.first;
        layer.viewKnown = true;
      }
      for (; layer.viewEnd < layer.end; ++layer.viewEnd) {
        const effect = this.timeline.effects[layer.viewEnd];
        if (effect.start <= this.head.duration) this.applyUnseen(effect, layer.viewAfter);
      }
      Object.assign(view, layer.viewAfter);
    }

    apply(context, effect, progress, elapsed, view) {
      context.save();
      try {
        switch (effect.kind) {
          case 'fill': this.fill(context, effect, 1, view); break;
          case 'fadeout': this.fill(context, effect, progress, view); break;
          case 'fadein':
          case 'crossfade': this.fadeIn(context, effect, progress, view); break;
          case 'wipe': if (effect.push) this.push(context, effect, progress, view); else this.wipe(context, effect, progress, view); break;
          case 'viewchange': this.viewChange(context, effect, progress, view); break;
          case 'animate': this.animate(context, effect, elapsed, view); break;
        }
      } finally {
        context.restore();
      }
    }

    // The decoded picture; the page keeps those of the effects running
    // until the frame is drawn, while those drawn once to catch up may go.
    picture(handle) {
      return this.pictures.get(handle, this.holding);
    }

    place(effect, picture) {
      return {
        source: resolveRect(effect.src, picture.width, picture.height),
        destination: resolveRect(effect.dst, this.head.width, this.head.height),
        aspect: effect.aspect === null ? this.head.aspect : effect.aspect,
      };
    }

    draw(context, picture, source, placement) {
      const d = placement.destination;
      if (picture.missing) {
        // Grey, framed and crossed in red, so nobody takes it for content.
        context.fillStyle = '#808080';
        context.fillRect(d.x, d.y, d.width, d.height);
        context.strokeStyle = '#dc0000';
        context.lineWidth = 2;
        context.strokeRect(d.x + 1, d.y + 1, d.width - 2, d.height - 2);
        context.beginPath();
        context.moveTo(d.x, d.y);
        context.lineTo(d.x + d.width, d.y + d.height);
        context.moveTo(d.x + d.width, d.y);
        context.lineTo(d.x, d.y + d.height);
        context.stroke();
        return;
      }
      const target = fitRect(placement.source, d, placement.aspect);
      const s = placement.source;
      if (isEmptyRect(s) || isEmptyRect(target)) return;
      const k = picture.scale || 1; // the source rectangle is in the picture's own pixels
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'high';
      context.drawImage(source, s.x * k, s.y * k, s.width * k, s.height * k, target.x, target.y, target.width, target.height);
    }

    remember(placement, effect, view) {
      view.handle = effect.target;
      view.source = placement.source;
      view.destination = placement.destination;
      view.aspect = placement.aspect;
    }

    // A picture painted over whole is gone: a later view change has nothing to move.
    forgetCoveredView(area, opacity, view) {
      if (opacity >= 1 && containsRect(area, fitRect(view.source, view.destination, view.aspect))) view.handle = 0;
    }

    fill(context, effect, opacity, view) {
      const area = resolveRect(effect.dst, this.head.width, this.head.height);
      context.globalAlpha = opacity;
      context.fillStyle = cssColor(effect.color);
      context.fillRect(area.x, area.y, area.width, area.height);
      this.forgetCoveredView(area, opacity, view);
    }

    fadeIn(context, effect, progress, view) {
      const picture = this.picture(effect.target);
      const placement = this.place(effect, picture);
      context.globalAlpha = progress;
      this.draw(context, picture, picture.source, placement);
      this.remember(placement, effect, view);
    }

    wipe(context, effect, progress, view) {
      const picture = this.picture(effect.target);
      const placement = this.place(effect, picture);
      const revealed = toPixels(wipeRevealed(placement.destination, effect.direction, progress, this.fromNamedSide));
      context.beginPath();
      context.rect(revealed.x, revealed.y, revealed.width, revealed.height);
      context.clip();
      this.draw(context, picture, picture.source, placement);
      this.remember(placement, effect, view);
    }

    // The canvas a push copies the content it moves out into: one, of the
    // display's size, for every push.
    scratchCanvas() {
      if (!this.scratch) this.scratch = makeCanvas(this.head.width, this.head.height);
      return this.scratch;
    }

    push(context, effect, progress, view) {
      const picture = this.picture(effect.target);
      const placement = this.place(effect, picture);
      const area = toPixels(placement.destination);
      if (isEmptyRect(area)) return;
      const step = pushStep(area, effect.direction, this.fromNamedSide);
      const offset = { x: Math.round(step.x * progress), y: Math.round(step.y * progress) };
      context.beginPath();
      context.rect(area.x, area.y, area.width, area.height);
      context.clip();
      if (offset.x !== step.x || offset.y !== step.y) {
        // The old content, copied aside before the new comes over it.
        const old = this.scratchCanvas().getContext('2d');
        old.clearRect(0, 0, area.width, area.height);
        old.drawImage(context.canvas, area.x, area.y, area.width, area.height, 0, 0, area.width, area.height);
        context.drawImage(old.canvas, 0, 0, area.width, area.height, area.x + offset.x, area.y + offset.y, area.width, area.height);
      }
      // The new picture on the background, behind the old one.
      const dx = offset.x - step.x;
      const dy = offset.y - step.y;
      context.beginPath();
      context.rect(area.x + dx, area.y + dy, area.width, area.height);
      context.clip();
      context.fillStyle = cssColor(this.head.background);
      context.fillRect(area.x + dx, area.y + dy, area.width, area.height);
      const moved = { ...placement, destination: { ...placement.destination, x: placement.destination.x + dx, y: placement.destination.y + dy } };
      this.draw(context, picture, picture.source, moved);
      this.remember(placement, effect, view);
    }

    viewChange(context, effect, progress, view) {
      if (view.handle === 0) return; // nothing shown yet to pan or zoom
      const picture = this.picture(view.handle);
      const from = { source: view.source, destination: view.destination, aspect: view.aspect };
      const to = { ...from };
      if (effect.src.set) to.source = resolveRect(effect.src, picture.width, picture.height);
      if (effect.dst.set) to.destination = resolveRect(effect.dst, this.head.width, this.head.height);
      if (effect.aspect !== null) to.aspect = effect.aspect;
      const now = {
        source: interpolateRect(from.source, to.source, progress),
        destination: interpolateRect(from.destination, to.destination, progress),
        aspect: to.aspect,
      };
      const old = fitRect(from.source, from.destination, from.aspect);
      context.fillStyle = cssColor(this.head.background);
      context.fillRect(old.x, old.y, old.width, old.height);
      this.draw(context, picture, picture.source, now);
      view.source = now.source;
      view.destination = now.destination;
      view.aspect = now.aspect;
    }

    animate(context, effect, elapsed, view) {
      const picture = this.picture(effect.target);
      const placement = this.place(effect, picture);
      // The last instant of the effect still shows the frame before the loop starts again.
      const at = effect.duration > 0 ? Math.min(elapsed, effect.duration - 1) : 0;
      this.draw(context, picture, frameAt(picture, at), placement);
      this.remember(placement, effect, view);
    }
  }

  // The frame of an animation shown elapsed ms after it began, looping.
  function frameAt(picture, elapsed) {
    const frames = picture.frames;
    if (!frames || frames.length < 2) return picture.source;
    const total = frames.reduce((sum, f) => sum + f.delay, 0);
    if (total <= 0) return frames[0].source;
    let at = elapsed % total;
    for (const frame of frames) {
      if (at < frame.delay) return frame.source;
      at -= frame.delay;
    }
    return frames[frames.length - 1].source;
  }

  // ---- Loading pictures --------------------------------------------------

  function loadImage(url) {
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = () => reject(new Error('cannot load ' + url));
      image.src = url;
    });
  }

  // Browsers show GIF frames without a delay, or with less than 20 ms, for 100 ms.
  function frameDelay(ms) {
    return ms < 20 ? 100 : ms;
  }

  // The frames of a GIF file, each the whole picture as RGBA pixels after
  // its disposal rules: {width, height, frames: [{pixels, delay}]}, as many
  // as GIF_BUDGET_BYTES hold. Given onFrame(pixels, delay, width, height),
  // it hands each frame over instead (pixels are valid only during the
  // call) until onFrame returns false, and keeps none. Nothing in the file
  // is trusted: a length past its end, a code that names no colour or a
  // block that never ends throws.
  function decodeGif(bytes, onFrame = null) {
    let at = 0;
    const need = (count) => {
      if (at + count > bytes.length) throw new Error('the GIF file ends early');
    };
    const byte = () => { need(1); return bytes[at++]; };
    const word = () => { need(2); at += 2; return bytes[at - 2] | (bytes[at - 1] << 8); };
    const table = (flags) => {
      const count = 2 << (flags & 7);
      need(count * 3);
      const colours = bytes.subarray(at, at + count * 3);
      at += count * 3;
      return colours;
    };
    const subBlocks = () => {
      const parts = [];
      let total = 0;
      for (let size; (size = byte()) !== 0; ) {
        need(size);
        parts.push(bytes.subarray(at, at + size));
        at += size;
        total += size;
      }
      const data = new Uint8Array(total);
      let offset = 0;
      for (const part of parts) { data.set(part, offset); offset += part.length; }
      return data;
    };
    need(6);
    const signature = String.fromCharCode(...bytes.subarray(0, 6));
    if (signature !== 'GIF87a' && signature !== 'GIF89a') throw new Error('no GIF file');
    at = 6;
    const width = word();
    const height = word();
    const flags = byte();
    at += 2; // background colour, pixel aspect
    if (width < 1 || height < 1 || width * height > 16 * 1024 * 1024) throw new Error('a GIF picture of no usable size');
    const globalTable = flags & 0x80 ? table(flags) : null;
    const frames = [];
    let count = 0;
    let canvas = new Uint8ClampedArray(width * height * 4);
    let control = { delay: 0, transparent: -1, disposal: 0 };
    for (;;) {
      const introducer = byte();
      if (introducer === 0x3b) break;
      if (introducer === 0x21) {
        const label = byte();
        const data = subBlocks();
        if (label === 0xf9 && data.length >= 4)
          control = { delay: (data[1] | (data[2] << 8)) * 10, transparent: data[0] & 1 ? data[3] : -1, disposal: (data[0] >> 2) & 7 };
        continue;
      }
      if (introducer !== 0x2c) throw new Error('a GIF block of unknown kind');
      const left = word(), top = word(), w = word(), h = word();
      const imageFlags = byte();
      const colours = imageFlags & 0x80 ? table(imageFlags) : globalTable;
      if (!colours) throw new Error('a GIF frame without colours');
      const minimumCodeSize = byte();
      if (minimumCodeSize < 1 || minimumCodeSize > 11) throw new Error('a GIF frame of a bad code size');
      const indices = decodeLzw(subBlocks(), minimumCodeSize, w * h);
      const before = control.disposal === 3 ? canvas.slice() : null;
      const rows = rowOrder(h, (imageFlags & 0x40) !== 0);
      for (let row = 0; row < h; ++row) {
        const y = top + rows[row];
        if (y >= height) continue;
        for (let x = 0; x < w && left + x < width; ++x) {
          const index = indices[row * w + x];
          if (index === control.transparent || index * 3 + 2 >= colours.length) continue;
          const p = (y * width + left + x) * 4;
          canvas[p] = colours[index * 3];
          canvas[p + 1] = colours[index * 3 + 1];
          canvas[p + 2] = colours[index * 3 + 2];
          canvas[p + 3] = 255;
        }
      }
      if (onFrame) {
        ++count;
        if (!onFrame(canvas, frameDelay(control.delay), width, height)) break;
      } else {
        // Past the budget the animation plays the frames it has.
        if (frames.length > 0 && (frames.length + 1) * canvas.length > GIF_BUDGET_BYTES) break;
        frames.push({ pixels: canvas.slice(), delay: frameDelay(control.delay) });
      }
      if (control.disposal === 2) {
        for (let y = top; y < Math.min(top + h, height); ++y) canvas.fill(0, (y * width + left) * 4, (y * width + Math.min(left + w, width)) * 4);
      } else if (before) {
        canvas = before;
      }
      control = { delay: 0, transparent: -1, disposal: 0 };
    }
    if (!frames.length && !count) throw new Error('a GIF file without frames');
    return { width, height, frames };
  }

  // The rows of an interlaced frame in the order they are stored.
  function rowOrder(height, interlaced) {
    const rows = [];
    if (!interlaced) {
      for (let y = 0; y < height; ++y) rows.push(y);
      return rows;
    }
    for (const [first, step] of [[0, 8], [4, 8], [2, 4], [1, 2]]) for (let y = first; y < height; y += step) rows.push(y);
    return rows;
  }

  // GIF's variable-length LZW: count colour indices (missing ones 0).
  function decodeLzw(data, minimumCodeSize, count) {
    const clear = 1 << minimumCodeSize;
    const end = clear + 1;
    const prefix = new Int32Array(4096);
    const suffix = new Uint8Array(4096);
    const length = new Int32Array(4096);
    for (let i = 0; i < clear; ++i) { suffix[i] = i; length[i] = 1; prefix[i] = -1; }
    const out = new Uint8Array(count);
    let written = 0;
    let size = minimumCodeSize + 1;
    let next = end + 1;
    let previous = -1;
    let bits = 0;
    let buffer = 0;
    const emit = (code) => {
      const n = length[code];
      for (let i = n - 1, c = code; i >= 0; --i, c = prefix[c]) if (written + i < count) out[written + i] = suffix[c];
      written += n;
    };
    const first = (code) => { while (prefix[code] >= 0) code = prefix[code]; return suffix[code]; };
    for (let i = 0; i < data.length && written < count; ++i) {
      buffer |= data[i] << bits;
      bits += 8;
      while (bits >= size && written < count) {
        const code = buffer & ((1 << size) - 1);
        buffer >>>= size;
        bits -= size;
        if (code === clear) { size = minimumCodeSize + 1; next = end + 1; previous = -1; continue; }
        if (code === end) return out;
        if (previous < 0) {
          if (code >= clear) throw new Error('a GIF frame starts with an unknown code');
          emit(code);
        } else if (code < next) {
          emit(code);
          if (next < 4096) { prefix[next] = previous; suffix[next] = first(code); length[next] = length[previous] + 1; ++next; }
        } else if (code === next && next < 4096) {
          prefix[next] = previous; suffix[next] = first(previous); length[next] = length[previous] + 1; ++next;
          emit(code);
        } else {
          throw new Error('a GIF frame names a code not yet defined');
        }
        previous = code;
        if (next === 1 << size && size < 12) ++size;
      }
    }
    return out;
  }

  // A picture larger than needed to cover the display is kept at that
  // size: less memory, and each frame draws from fewer pixels.
  function coverScale(width, height, head) {
    return width > 0 && height > 0 ? Math.min(1, Math.max(head.width / width, head.height / height)) : 1;
  }

  function shrink(source, width, height) {
    const canvas = makeCanvas(Math.max(1, width), Math.max(1, height));
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
    return canvas;
  }

  function isGifName(url) {
    return /\.gif$/i.test(url.replace(/[?#].*$/, ''));
  }

  // A file's contents where the page may read them (from a web server; a
  // page from file:// may not), else null. Decoded from its contents, a
  // picture is the page's own to let go; an element's decoded copy stays
  // in the browser's caches.
  async function readFile(url) {
    if (!/^https?:/i.test(url)) return null;
    try {
      const response = await fetch(url);
      return response.ok ? await response.blob() : null;
    } catch (error) {
      return null;
    }
  }

  // The size a browser shows a JPEG or GIF at, from the start of its file
  // (a JPEG's EXIF orientation 5 to 8 turns it a quarter); null when the
  // bytes do not tell, undefined when more bytes are needed.
  function readHeaderSize(bytes) {
    const at16 = (i) => (bytes[i] << 8) | bytes[i + 1];
    if (bytes.length < 10) return undefined;
    if (bytes[0] === 0x47 && bytes[1] === 0x49 && bytes[2] === 0x46) return { width: bytes[6] | (bytes[7] << 8), height: bytes[8] | (bytes[9] << 8) };
    if (bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
    let turned = false;
    for (let i = 2; ;) {
      if (i + 9 > bytes.length) return undefined;
      if (bytes[i] !== 0xff) return null;
      const marker = bytes[i + 1];
      if (marker === 0xff) { ++i; continue; }
      if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { i += 2; continue; }
      const length = at16(i + 2);
      if (length < 2) return null;
      if (marker === 0xe1 && i + 2 + length <= bytes.length) turned = turned || exifTurns(bytes.subarray(i + 4, i + 2 + length));
      if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
        const height = at16(i + 5);
        const width = at16(i + 7);
        if (!width || !height) return null;
        return turned ? { width: height, height: width } : { width, height };
      }
      if (marker === 0xe1 && i + 2 + length > bytes.length) return undefined;
      i += 2 + length;
    }
  }

  // Whether an EXIF block ("Exif\0\0" and a TIFF header) names an
  // orientation that turns the picture a quarter (5 to 8).
  function exifTurns(block) {
    const tiff = 6;
    if (block.length < tiff + 8 || String.fromCharCode(...block.subarray(0, 4)) !== 'Exif') return false;
    const little = block[tiff] === 0x49;
    const read = (i, size) => {
      if (i < 0 || i + size > block.length) throw new RangeError('outside the EXIF block');
      let value = 0;
      for (let k = 0; k < size; ++k) value = value * 256 + block[i + (little ? size - 1 - k : k)];
      return value;
    };
    try {
      const directory = tiff + read(tiff + 4, 4);
      const count = read(directory, 2);
      for (let k = 0; k < count; ++k) {
        const entry = directory + 2 + k * 12;
        if (read(entry, 2) === 0x0112) {
          const orientation = read(entry + 8, 2);
          return orientation >= 5 && orientation <= 8;
        }
      }
    } catch (error) {
      // a damaged block turns nothing
    }
    return false;
  }

  // A picture's size from the first bytes of its file where the page may
  // read them, so the file need not be loaded whole; null when they do
  // not tell.
  async function readSizeFromStart(url) {
    if (!/^https?:/i.test(url)) return null;
    try {
      const controller = new AbortController();
      const response = await fetch(url, { signal: controller.signal });
      if (!response.ok || !response.body) return null;
      const reader = response.body.getReader();
      let bytes = new Uint8Array(0);
      let size;
      while (size === undefined && bytes.length < 512 * 1024) {
        const { done, value } = await reader.read();
        if (done) break;
        const joined = new Uint8Array(bytes.length + value.length);
        joined.set(bytes);
        joined.set(value, bytes.length);
        bytes = joined;
        size = readHeaderSize(bytes);
      }
      controller.abort();
      return size || null;
    } catch (error) {
      return null;
    }
  }

  async function isJpegFile(file) {
    const start = new Uint8Array(await file.slice(0, 3).arrayBuffer());
    return start[0] === 0xff && start[1] === 0xd8 && start[2] === 0xff;
  }

  // The frames of an animated GIF as canvases of the kept size, as many as
  // maxBytes hold (at least one): {frames, bytes}, or null for one frame
  // or none readable.
  function readFrames(bytes, kept, maxBytes) {
    try {
      const frames = [];
      const frameBytes = kept[0] * kept[1] * 4;
      let whole = null; // the full frame before it is shrunk, one canvas for all
      decodeGif(bytes, (pixels, delay, width, height) => {
        if (frames.length > 0 && (frames.length + 1) * frameBytes > maxBytes) return false; // it plays the frames it has
        const shrunk = kept[0] !== width || kept[1] !== height;
        const canvas = shrunk ? (whole = whole || makeCanvas(width, height)) : makeCanvas(width, height);
        canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
        frames.push({ source: shrunk ? shrink(canvas, ...kept) : canvas, delay });
        return true;
      });
      if (whole) release(whole);
      if (frames.length >= 2) return { frames, bytes: frames.length * frameBytes };
      for (const frame of frames) release(frame.source);
      return null;
    } catch (error) {
      return null;
    }
  }

  // Whether every pixel is opaque; a page from file:// may not read a
  // picture's pixels, and there a JPEG (which has no transparency) is
  // taken as opaque by its name, anything else as not.
  function isOpaque(source, url) {
    try {
      const { width, height } = source;
      const rows = Math.max(1, Math.floor((1 << 18) / width));
      // A bitmap is read through a band of a canvas, a canvas itself.
      const context = (source.getContext ? source : makeCanvas(width, rows)).getContext('2d');
      for (let y = 0; y < height; y += rows) {
        const count = Math.min(rows, height - y);
        if (context.canvas !== source) {
          context.clearRect(0, 0, width, rows);
          context.drawImage(source, 0, y, width, count, 0, 0, width, count);
        }
        const pixels = context.getImageData(0, context.canvas === source ? y : 0, width, count).data;
        for (let i = 3; i < pixels.length; i += 4) if (pixels[i] !== 255) return false;
      }
      return true;
    } catch (error) {
      return /\.jpe?g$/i.test(url.replace(/[?#].*$/, ''));
    }
  }

  // The pictures of a page. Each one's size is read when the page loads;
  // its pixels are decoded when an effect first draws it, shrunk to cover
  // the display, and dropped again, the least recently drawn first, while
  // the decoded pictures pass the one budget of the page. An animation's
  // frames count in the same budget, and one animation keeps at most half
  // of it. The pictures the frame being drawn uses are never dropped.
  const PICTURE_BUDGET_BYTES = 64 * 1024 * 1024;
  // Pictures whose sizes are read at once.
  const READ_AT_ONCE = 6;

  // fromBytes: decode from the file's bytes where the page may read them.
  // A frame alone (#frame) decodes through elements instead: they decode
  // while drawing, so a screenshot taken once the page is idle (headless
  // Chromium's virtual time) waits for them.
  class PagePictures {
    constructor(timeline, baseUrl, { budget = PICTURE_BUDGET_BYTES, fromBytes = true } = {}) {
      this.head = timeline.head;
      this.baseUrl = baseUrl;
      this.budget = budget;
      this.fromBytes = fromBytes;
      this.bytes = 0;
      this.frame = 0; // the frame being drawn
      this.clock = 0;
      this.entries = new Map(timeline.images.map((image) => [image.handle, {
        image, url: '', width: 0, height: 0, missing: true, decoded: null, loading: null, opaque: null, heldIn: -1, lastUse: 0,
      }]));
    }

    // Finds each picture's file and reads its size; the file is let go.
    async readSizes() {
      const queue = [...this.entries.values()];
      const worker = async () => {
        for (let entry; (entry = queue.shift()); ) await this.readSize(entry);
      };
      await Promise.all(Array.from({ length: READ_AT_ONCE }, worker));
    }

    async readSize(entry) {
      for (const candidate of pictureCandidates(entry.image.name)) {
        const url = new URL(candidate.url, this.baseUrl).href;
        const size = this.fromBytes ? await readSizeFromStart(url) : null;
        if (size) return Object.assign(entry, { url, width: size.width, height: size.height, missing: false });
        try {
          const element = await loadImage(url);
          Object.assign(entry, { url, width: element.naturalWidth, height: element.naturalHeight, missing: false });
          element.src = '';
          return;
        } catch (error) {
          // the next reading
        }
      }
      console.warn(`realpix: picture ${entry.image.handle} (${entry.image.name}) cannot be loaded; a placeholder is shown`);
    }

    // A new frame: the pictures it holds are kept until it is drawn.
    beginFrame() {
      ++this.frame;
    }

    info(handle) {
      const entry = this.entries.get(handle);
      return entry && !entry.missing ? entry : MISSING_PICTURE;
    }

    // A picture decoded for a frame is held until drawn; hold keeps it
    // held until the frame is on the screen.
    get(handle, hold = true) {
      const entry = this.entries.get(handle);
      if (!entry || entry.missing) return MISSING_PICTURE;
      if (!entry.decoded) throw new PictureNeeded([handle]);
      entry.heldIn = hold ? this.frame : -1;
      entry.lastUse = ++this.clock;
      return entry.decoded;
    }

    // Told once, from the decoded pixels, and remembered when they go.
    opaque(handle) {
      const entry = this.entries.get(handle);
      if (!entry || entry.missing) return true;
      if (entry.opaque === null) {
        const picture = this.get(handle, false);
        entry.opaque = isOpaque(picture.source, entry.url);
      }
      return entry.opaque;
    }

    isDecoded(handle) {
      const entry = this.entries.get(handle);
      return !entry || entry.missing || !!entry.decoded;
    }

    // Decodes pictures the frame being drawn needs (held for it), or, ahead,
    // pictures it may need later.
    async load(handles, ahead = false) {
      await Promise.all(handles.map((handle) => this.decode(this.entries.get(handle), ahead ? -1 : this.frame)));
      this.trim();
    }

    decode(entry, frame) {
      if (!entry || entry.missing || entry.decoded) return Promise.resolve();
      if (!entry.loading) {
        entry.loading = this.decodeFile(entry).catch(() => null).then((decoded) => {
          entry.loading = null;
          if (!decoded) {
            entry.missing = true;
            console.warn(`realpix: picture ${entry.image.handle} (${entry.image.name}) cannot be decoded; a placeholder is shown`);
            return;
          }
          entry.decoded = decoded;
          this.bytes += decoded.bytes;
          entry.heldIn = frame;
          entry.lastUse = ++this.clock;
        });
      }
      return entry.loading;
    }

    async decodeFile(entry) {
      const file = this.fromBytes || isGifName(entry.url) ? await readFile(entry.url) : null;
      let picture;
      try {
        picture = file && this.fromBytes ? await createImageBitmap(file) : await loadImage(entry.url);
      } catch (error) {
        return null;
      }
      const width = picture.width || picture.naturalWidth;
      const height = picture.height || picture.naturalHeight;
      const scale = coverScale(width, height, this.head);
      const kept = scale < 1 ? [Math.max(1, Math.round(width * scale)), Math.max(1, Math.round(height * scale))] : [width, height];
      // A bitmap the page decoded is kept at its size; anything else is
      // copied onto a canvas of its own and the decoded file let go at once.
      const source = scale >= 1 && picture.close ? picture : shrink(picture, ...kept);
      if (source !== picture) {
        if (picture.close) picture.close();
        else picture.src = '';
      }
      const animation = file && isGifName(entry.url) ? readFrames(new Uint8Array(await file.arrayBuffer()), kept, this.budget / 2) : null;
      if (animation) entry.opaque = false;
      else if (file && await isJpegFile(file)) entry.opaque = true; // a JPEG has no transparency
      const cost = kept[0] * kept[1] * 4 + (animation ? animation.bytes : 0);
      // From file:// the frames cannot be read: the browser animates the picture itself.
      const animatable = !file && isGifName(entry.url);
      return { source, width, height, scale: kept[0] / width, frames: animation && animation.frames, missing: false, bytes: cost, animatable, url: entry.url };
    }

    // Drops the least recently drawn pictures while the budget is passed.
    trim() {
      while (this.bytes > this.budget) {
        let oldest = null;
        for (const entry of this.entries.values())
          if (entry.decoded && entry.heldIn !== this.frame && (!oldest || entry.lastUse < oldest.lastUse)) oldest = entry;
        if (!oldest) return;
        this.bytes -= oldest.decoded.bytes;
        release(oldest.decoded.source);
        for (const frame of oldest.decoded.frames || []) release(frame.source);
        oldest.decoded = null;
      }
    }
  }

  // ---- The page ----------------------------------------------------------

  // The script text as the page embeds it: "<" and "&" written as entities,
  // so that nothing in it can end the element.
  function unescapeEmbedded(text) {
    return text.replace(/&(lt|amp);/g, (all, name) => (name === 'lt' ? '<' : '&'));
  }

  function readHash(hash) {
    const params = new URLSearchParams(String(hash).replace(/^#/, ''));
    const t = Number(params.get('t'));
    return { time: Number.isFinite(t) && t > 0 ? t : 0, frame: params.has('frame') };
  }

  // Only web addresses open, as in the desktop player.
  function isWebLink(text) {
    try {
      const url = new URL(String(text).trim());
      return url.protocol === 'http:' || url.protocol === 'https:';
    } catch (error) {
      return false;
    }
  }

  class Player {
    constructor(page, timeline, pictures) {
      this.page = page;
      this.timeline = timeline;
      this.pictures = pictures;
      this.renderer = new FrameRenderer(timeline, pictures);
      this.duration = timeline.head.duration;
      this.time = 0;
      this.playing = false;
      this.loop = false;
      this.canvas = page.querySelector('#realpix-display');
      this.waiting = false; // for pictures being decoded
      this.drawnAt = -1;
      this.waiters = [];
      this.animation = null; // the browser's own animation shown above the display
    }

    // The display at this instant, scaled into the canvas (whose backing
    // store follows devicePixelRatio), once the pictures it needs are
    // decoded; meanwhile the canvas keeps the frame shown last.
    show(ms) {
      this.time = Math.min(Math.max(ms, 0), this.duration);
      this.onShow && this.onShow(this.time);
      this.pictures.beginFrame();
      this.draw();
    }

    draw() {
      if (this.waiting) return; // drawn when the pictures are there
      let display;
      let animation;
      try {
        animation = this.playing ? this.findBrowserAnimation(this.time) : null;
        display = this.renderer.render(this.time, animation ? animation.index : -1);
      } catch (error) {
        if (!(error instanceof PictureNeeded)) throw error;
        this.waiting = true;
        this.pictures.load(error.handles).then(() => {
          this.waiting = false;
          this.draw();
        });
        return;
      }
      const context = this.canvas.getContext('2d');
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'high';
      context.drawImage(display, 0, 0, this.canvas.width, this.canvas.height);
      this.showBrowserAnimation(animation);
      this.drawnAt = this.time;
      for (const resolve of this.waiters.splice(0)) resolve(this.time);
      this.onDrawn && this.onDrawn(this.time);
      if (this.playing) this.prefetch(this.time);
    }

    // Resolves once the frame at the present time is on the canvas.
    whenDrawn() {
      if (!this.waiting && this.drawnAt === this.time) return Promise.resolve(this.time);
      return new Promise((resolve) => this.waiters.push(resolve));
    }

    // While playing, the pictures of the effects that begin within the
    // next two seconds are decoded ahead.
    prefetch(ms) {
      const handles = [];
      for (const effect of this.timeline.effects) {
        if (effect.start > ms && effect.start <= ms + 2000 && effect.target && !this.pictures.isDecoded(effect.target) &&
          !handles.includes(effect.target)) handles.push(effect.target);
        if (handles.length === 2) break;
      }
      if (handles.length) this.pictures.load(handles, true);
    }

    // The animation the display shows last, if its frames cannot be read
    // (a page from file://): {index, effect, picture}, or null.
    findBrowserAnimation(ms) {
      const effects = this.timeline.effects;
      let last = -1;
      for (let i = 0; i < effects.length; ++i) if (effects[i].start <= ms && effects[i].start <= this.duration) last = i;
      const effect = effects[last];
      if (!effect || effect.kind !== 'animate' || ms >= effect.start + effect.duration) return null;
      const picture = this.pictures.get(effect.target);
      return picture.animatable ? { index: last, effect, picture } : null;
    }

    // The picture itself, which the browser animates, laid over the
    // display where the effect draws it.
    showBrowserAnimation(animation) {
      if (!animation) {
        if (this.animation) this.animation.holder.remove();
        this.animation = null;
        return;
      }
      if (!this.animation || this.animation.index !== animation.index) {
        if (this.animation) this.animation.holder.remove();
        const holder = this.page.createElement('div');
        holder.id = 'realpix-animation';
        const image = this.page.createElement('img');
        image.alt = '';
        image.src = animation.picture.url;
        holder.append(image);
        this.canvas.after(holder);
        this.animation = { index: animation.index, holder, image };
      }
      const placement = this.renderer.place(animation.effect, animation.picture);
      const target = fitRect(placement.source, placement.destination, placement.aspect);
      const s = placement.source;
      const scale = this.canvas.clientWidth / this.timeline.head.width;
      const kx = target.width / s.width;
      const ky = target.height / s.height;
      const px = (value) => `${value * scale}px`;
      Object.assign(this.animation.holder.style, {
        left: px(this.canvas.offsetLeft / scale + target.x), top: px(this.canvas.offsetTop / scale + target.y),
        width: px(target.width), height: px(target.height),
      });
      Object.assign(this.animation.image.style, {
        left: px(-s.x * kx), top: px(-s.y * ky),
        width: px(animation.picture.width * kx), height: px(animation.picture.height * ky),
      });
    }

    // Native size at the top left, for a frame alone.
    sizeNative() {
      const head = this.timeline.head;
      const ratio = root.devicePixelRatio || 1;
      this.canvas.style.width = head.width + 'px';
      this.canvas.style.height = head.height + 'px';
      this.canvas.width = Math.round(head.width * ratio);
      this.canvas.height = Math.round(head.height * ratio);
    }

    // As large as the stage allows, the aspect kept.
    sizeToStage(stage) {
      const head = this.timeline.head;
      const scale = Math.min(stage.clientWidth / head.width, stage.clientHeight / head.height) || 1;
      const width = Math.max(1, Math.floor(head.width * scale));
      const height = Math.max(1, Math.floor(head.height * scale));
      const ratio = root.devicePixelRatio || 1;
      this.canvas.style.width = width + 'px';
      this.canvas.style.height = height + 'px';
      this.canvas.width = Math.round(width * ratio);
      this.canvas.height = Math.round(height * ratio);
      this.show(this.time);
    }

    play() {
      if (this.playing) return;
      if (this.time >= this.duration) this.time = 0;
      this.playing = true;
      this.startedAt = performance.now() - this.time;
      const step = (now) => {
        if (!this.playing) return;
        let t = now - this.startedAt;
        if (t >= this.duration) {
          if (this.loop && this.duration > 0) {
            this.startedAt += this.duration * Math.floor(t / this.duration);
            t = now - this.startedAt;
          } else {
            this.playing = false;
            t = this.duration;
          }
        }
        this.show(t);
        if (this.playing) requestAnimationFrame(step);
        else this.onState && this.onState();
      };
      requestAnimationFrame(step);
      this.onState && this.onState();
    }

    pause() {
      this.playing = false;
      this.draw(); // without the browser's own animation
      this.onState && this.onState();
    }

    toggle() {
      if (this.playing) this.pause();
      else this.play();
    }

    seek(ms) {
      this.show(ms);
      if (this.playing) this.startedAt = performance.now() - this.time;
    }
  }

  function bindControls(player, page) {
    const button = page.querySelector('#realpix-play');
    const seek = page.querySelector('#realpix-seek');
    const clock = page.querySelector('#realpix-time');
    const loop = page.querySelector('#realpix-loop');
    const full = page.querySelector('#realpix-fullscreen');
    const stage = page.querySelector('#realpix-stage');
    seek.max = String(player.duration);
    player.onShow = (ms) => {
      seek.value = String(Math.round(ms));
      seek.setAttribute('aria-valuetext', formatTime(ms));
      clock.textContent = `${formatTime(ms)} / ${formatTime(player.duration)}`;
    };
    player.onState = () => {
      button.textContent = player.playing ? 'Pause' : 'Play';
      button.setAttribute('aria-label', player.playing ? 'Pause' : 'Play');
    };
    button.addEventListener('click', () => player.toggle());
    seek.addEventListener('input', () => player.seek(Number(seek.value)));
    loop.addEventListener('change', () => { player.loop = loop.checked; });
    const fullScreen = () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else stage.requestFullscreen && stage.requestFullscreen();
    };
    full.addEventListener('click', fullScreen);
    player.canvas.addEventListener('click', () => {
      const link = findLink(player.timeline, player.time);
      if (link && isWebLink(link)) window.open(link, '_blank', 'noopener');
    });
    document.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const keys = {
        ' ': () => player.toggle(),
        ArrowLeft: () => player.seek(player.time - 5000),
        ArrowRight: () => player.seek(player.time + 5000),
        Home: () => player.seek(0),
        End: () => player.seek(player.duration),
        f: fullScreen,
        F: fullScreen,
      };
      const action = keys[event.key];
      // A button or the loop box takes Space itself; the seek bar's arrows
      // move 5 s as everywhere else.
      const target = event.target;
      if (!action || (event.key === ' ' && (target.tagName === 'BUTTON' || target.type === 'checkbox'))) return;
      event.preventDefault();
      action();
    });
    const resize = () => player.sizeToStage(stage);
    window.addEventListener('resize', resize);
    document.addEventListener('fullscreenchange', resize);
    followPixelDensity(resize);
    resize();
    player.onState();
  }

  // A window moved to a screen of another density (or zoomed) need not be
  // resized: a query for the present density tells when it no longer holds.
  function followPixelDensity(changed) {
    if (!root.matchMedia) return;
    const watch = () => {
      const query = root.matchMedia(`(resolution: ${root.devicePixelRatio || 1}dppx)`);
      query.addEventListener('change', () => {
        changed();
        watch();
      }, { once: true });
    };
    watch();
  }

  async function start() {
    const page = document;
    const embedded = page.getElementById('realpix-script');
    const timeline = readScript(unescapeEmbedded(embedded ? embedded.textContent : ''));
    for (const w of timeline.warnings) console.warn(`realpix: line ${w.line}: ${w.message}`);
    if (timeline.error) console.error('realpix: ' + timeline.error);
    const { time, frame } = readHash(location.hash);
    page.documentElement.classList.toggle('frame', frame);
    const pictures = new PagePictures(timeline, page.baseURI, { fromBytes: !frame });
    await pictures.readSizes();
    const player = new Player(page, timeline, pictures);
    if (frame) {
      player.sizeNative();
      player.show(time);
      await player.whenDrawn();
      page.documentElement.dataset.ready = '1';
      root.realpixPlayer = player;
      return;
    }
    bindControls(player, page);
    player.seek(time);
    root.realpixPlayer = player;
  }

  const exported = {
    parseColor, parseTime, parseMilliseconds, parseClockTime, formatTime, readTags, readScript, findLink,
    decodeUrlPath, pictureCandidates, resolveRect, fitRect, interpolateRect, wipeRevealed, pushStep, toPixels,
    unescapeEmbedded, readHash, decodeGif, readHeaderSize, isWebLink, FrameRenderer, PictureNeeded,
  };
  if (typeof module === 'object' && module.exports) {
    module.exports = exported;
  } else {
    root.RealPix = exported;
    if (typeof document !== 'undefined') {
      if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
      else start();
    }
  }
})(typeof globalThis !== 'undefined' ? globalThis : this);
