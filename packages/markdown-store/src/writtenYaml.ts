// Front matter in the shapes the writer gives it, read in one pass without splitting the text:
// keys of plain letters, digits, "_" and "-", one scalar after ": ", nested blocks two spaces
// deeper, list items of one scalar. Anything else (comments, blank lines, block scalars, single
// quotes, flow lists, tabs, CR, other indents) makes it give up, and the full reader runs.
import type { YamlMapping, YamlValue } from '@quillmark/core';
import { isSpace, parseYamlSubset, readYamlScalar, setEntry } from './yaml';

// Deeper nesting is left to the full reader, which also knows the depth limit.
const MAX_DEPTH = 8;

const SPACE = 32;
const HASH = 35;
const QUOTE = 34;
const BACKSLASH = 92;
const DASH = 45;
const COLON = 58;

// The writer's keys in its order: a key met where it is expected is used as it is, not cut out,
// and a mapping of exactly its top-level keys is built in one piece (a mapping filled key by key
// past a dozen keys becomes a slow dictionary).
const TOP_KEYS = [
  'schema_version',
  'id',
  'title',
  'matrix_id',
  'quadrant',
  'status',
  'completed',
  'position',
  'priority',
  'due',
  'due_time',
  'scheduled_start',
  'scheduled_end',
  'reminder_enabled',
  'reminder_at',
  'snoozed_until',
  'last_notified_at',
  'recurrence',
  'recurrence_last_completed_at',
  'created',
  'updated',
  'completed_at',
  'source',
  'tags',
  'ai',
];
const WRITER_KEYS = [
  ...TOP_KEYS,
  'classified',
  'confidence',
  'reason',
  'provider',
  'model',
  'original_text',
  'rewritten',
  'user_corrected',
];

const writerMapping = (v: YamlValue[]): YamlMapping => ({
  schema_version: v[0],
  id: v[1],
  title: v[2],
  matrix_id: v[3],
  quadrant: v[4],
  status: v[5],
  completed: v[6],
  position: v[7],
  priority: v[8],
  due: v[9],
  due_time: v[10],
  scheduled_start: v[11],
  scheduled_end: v[12],
  reminder_enabled: v[13],
  reminder_at: v[14],
  snoozed_until: v[15],
  last_notified_at: v[16],
  recurrence: v[17],
  recurrence_last_completed_at: v[18],
  created: v[19],
  updated: v[20],
  completed_at: v[21],
  source: v[22],
  tags: v[23],
  ai: v[24],
});

const GIVE_UP = Symbol('give up');
type Scalar = YamlValue | typeof GIVE_UP;

function put(mapping: YamlMapping, key: string, value: YamlValue): void {
  if (key === '__proto__') setEntry(mapping, key, value);
  else mapping[key] = value;
}

const isKeyStart = (c: number): boolean =>
  (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || c === 95;
const isKeyPart = (c: number): boolean => isKeyStart(c) || (c >= 48 && c <= 57) || c === DASH;

/** Whether text holds word at `at` (faster than startsWith with a position). */
function holdsAt(text: string, word: string, at: number): boolean {
  for (let i = 0; i < word.length; i += 1) {
    if (text.charCodeAt(at + i) !== word.charCodeAt(i)) return false;
  }
  return true;
}

/** The scalar written in text[start, end), or GIVE_UP when it is not one the writer writes. */
function scalarAt(text: string, start: number, end: number): Scalar {
  if (start >= end) return GIVE_UP;
  const first = text.charCodeAt(start);
  if (isSpace(first) || isSpace(text.charCodeAt(end - 1))) return GIVE_UP;
  if (first === QUOTE) {
    let escaped = false;
    let i = start + 1;
    for (; i < end; i += 1) {
      const c = text.charCodeAt(i);
      if (c === BACKSLASH) {
        escaped = true;
        i += 1;
      } else if (c === QUOTE) {
        break;
      }
    }
    if (i !== end - 1) return GIVE_UP;
    return escaped ? readYamlScalar(text.slice(start, end)) : text.slice(start + 1, end - 1);
  }
  switch (first) {
    case 39: // '
    case 124: // |
    case 62: // >
      return GIVE_UP;
    case 91: // [
      return end - start === 2 && text.charCodeAt(start + 1) === 93 ? [] : GIVE_UP;
    case 123: // {
      return end - start === 2 && text.charCodeAt(start + 1) === 125 ? {} : GIVE_UP;
  }
  for (let i = start; i < end; i += 1) if (text.charCodeAt(i) === HASH) return GIVE_UP;
  const length = end - start;
  if (length === 4 && holdsAt(text, 'null', start)) return null;
  if (length === 4 && holdsAt(text, 'true', start)) return true;
  if (length === 5 && holdsAt(text, 'false', start)) return false;
  return readYamlScalar(text.slice(start, end));
}

interface Level {
  // Null for the top level, whose entries are gathered first.
  container: YamlMapping | YamlValue[] | null;
  // The indent of the lines inside it.
  indent: number;
}

/**
 * The mapping of front matter in the writer's shapes, the same as the full reader gives; null
 * when the text is of any other shape.
 */
export function readWrittenYaml(text: string): YamlMapping | null {
  if (text.includes('\r')) return null;
  const keys: string[] = [];
  const values: YamlValue[] = [];
  const levels: Level[] = [{ container: null, indent: 0 }];
  const add = (level: Level, key: string, value: YamlValue) => {
    if (level.container === null) {
      keys.push(key);
      values.push(value);
    } else {
      put(level.container as YamlMapping, key, value);
    }
  };
  let expected = 0;
  // A key that ended its line: its block opens with the next line.
  let openKey: string | null = null;
  let openIndent = 0;
  let pos = text === '' ? 1 : 0;
  while (pos <= text.length) {
    let end = text.indexOf('\n', pos);
    if (end < 0) end = text.length;
    let at = pos;
    while (at < end && text.charCodeAt(at) === SPACE) at += 1;
    if (at === end) return null;
    const first = text.charCodeAt(at);
    if (first === HASH) return null;
    const indent = at - pos;
    const item = first === DASH && text.charCodeAt(at + 1) === SPACE;
    let level = levels[levels.length - 1];
    if (openKey !== null) {
      if (indent === openIndent + 2) {
        if (levels.length >= MAX_DEPTH) return null;
        const block = item ? [] : {};
        add(level, openKey, block);
        level = { container: block, indent };
        levels.push(level);
      } else if (indent < openIndent + 2 && !item) {
        add(level, openKey, {});
      } else {
        return null;
      }
      openKey = null;
    }
    while (indent < level.indent) {
      levels.pop();
      level = levels[levels.length - 1];
    }
    if (indent !== level.indent) return null;
    if (Array.isArray(level.container)) {
      if (!item) return null;
      const value = scalarAt(text, at + 2, end);
      if (value === GIVE_UP) return null;
      level.container.push(value);
    } else {
      let key: string;
      let colon: number;
      const known = WRITER_KEYS[expected];
      if (
        known !== undefined &&
        text.charCodeAt(at + known.length) === COLON &&
        holdsAt(text, known, at)
      ) {
        key = known;
        colon = at + known.length;
        expected += 1;
      } else {
        if (!isKeyStart(first)) return null;
        colon = at + 1;
        while (colon < end && isKeyPart(text.charCodeAt(colon))) colon += 1;
        if (colon === end || text.charCodeAt(colon) !== COLON) return null;
        key = text.slice(at, colon);
      }
      if (colon + 1 === end) {
        openKey = key;
        openIndent = indent;
      } else {
        if (text.charCodeAt(colon + 1) !== SPACE) return null;
        const value = scalarAt(text, colon + 2, end);
        if (value === GIVE_UP) return null;
        add(level, key, value);
      }
    }
    pos = end + 1;
  }
  if (openKey !== null) add(levels[levels.length - 1], openKey, {});
  if (keys.length === TOP_KEYS.length && keys.every((key, i) => key === TOP_KEYS[i])) {
    return writerMapping(values);
  }
  const root: YamlMapping = {};
  keys.forEach((key, i) => put(root, key, values[i]));
  return root;
}

/** Reads front-matter text into a mapping: the writer's shapes in one pass, others in full. */
export function readFrontmatter(text: string): YamlMapping {
  return readWrittenYaml(text) ?? parseYamlSubset(text);
}
