import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import { normalizeTask } from '@quillmark/core';
import { VaultMessageError } from './messages';
import { serializeTaskFile } from './taskFile';
import { parseYamlSubset } from './yaml';
import { readFrontmatter, readWrittenYaml } from './writtenYaml';

const clock = () => new Date('2024-05-02T12:00:00.000Z');
const zone = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env
  .TZ;
const RUNS = zone === undefined || zone === 'UTC' ? 400 : 60;

/** The value with every mapping's keys in order, so that equal results also agree on order. */
function ordered(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(ordered);
  if (value !== null && typeof value === 'object') {
    return Object.keys(value).map((key) => [key, ordered((value as Record<string, unknown>)[key])]);
  }
  return Object.is(value, -0) ? '-0' : value;
}

function expectSame(fast: unknown, full: unknown) {
  expect(fast).toStrictEqual(full);
  expect(ordered(fast)).toStrictEqual(ordered(full));
}

const frontOf = (file: string) => file.slice(4, file.indexOf('\n---\n', 4));

const tricky = fc.constantFrom(
  '',
  'null',
  '~',
  'true',
  'yes',
  '007',
  '-0',
  '1.5',
  '-3',
  '1e3',
  '#work',
  'C#',
  'a: b',
  '- item',
  '"q"',
  "it's",
  '[a, b]',
  '{}',
  '[]',
  '|',
  '> folded',
  '  padded  ',
  'tab\there',
  'back\\slash',
  'line\nbreak',
  '\u2028sep',
  '\u00a0nbsp',
  '__proto__',
  '2024-05-02T12:00:00.000Z',
);
const text = fc.oneof(tricky, fc.string({ unit: 'grapheme', maxLength: 16 }), fc.string());

const taskArb = fc
  .record({
    id: fc.oneof(fc.uuid(), text),
    title: text,
    matrixId: fc.constantFrom('general', 'work'),
    quadrant: fc.integer({ min: 1, max: 4 }),
    status: fc.constantFrom('active', 'completed', 'archived'),
    completed: fc.boolean(),
    position: fc.oneof(fc.integer({ min: -5, max: 1000 }), fc.double({ noNaN: true })),
    priority: fc.constantFrom('low', 'normal', 'high'),
    due: fc.oneof(text, fc.constant('2024-06-30')),
    dueTime: text,
    reminderEnabled: fc.boolean(),
    reminderAt: text,
    recurrence: fc.oneof(
      fc.constant(null),
      fc.record({
        frequency: fc.constantFrom('daily', 'weekly', 'monthly'),
        interval: fc.integer({ min: 1, max: 12 }),
      }),
    ),
    notes: text,
    tags: fc.array(text, { maxLength: 4 }),
    source: fc.constantFrom('manual', 'ai'),
    ai: fc.record({
      classified: fc.boolean(),
      confidence: fc.double({ min: 0, max: 1, noNaN: true }),
      reason: text,
      model: text,
      originalText: text,
    }),
    createdAt: text,
    updatedAt: text,
    completedAt: text,
  })
  .map((fields) => normalizeTask(fields, clock));

describe('reading the front matter the writer wrote', () => {
  it('reads every written task in one pass, the same as the full reader', () => {
    fc.assert(
      fc.property(taskArb, (task) => {
        const front = frontOf(serializeTaskFile(task));
        const fast = readWrittenYaml(front);
        expect(fast).not.toBeNull();
        expectSame(fast, parseYamlSubset(front));
      }),
      { numRuns: RUNS },
    );
  });

  it('agrees with the full reader on any text it does not give up on', () => {
    const line = fc.tuple(
      fc.constantFrom('', '', '', '  ', '    ', ' ', '\t', '      '),
      fc.constantFrom('id', 'ai', 'tags', 'x_y', '__proto__', 'a-b', 'K9', '- ', '# ', 'été', ''),
      fc.constantFrom(':', ': ', ':  ', ' :', '', ':\t'),
      fc.oneof(tricky, fc.constantFrom('"a\\"b"', '"a" # c', '"open', "'q'", '|-', '>2', 'x ')),
    );
    const frontmatter = fc
      .tuple(fc.array(line, { maxLength: 12 }), fc.constantFrom('\n', '\n', '\r\n'))
      .map(([lines, eol]) => lines.map((parts) => parts.join('')).join(eol));
    fc.assert(
      fc.property(frontmatter, (front) => {
        const fast = readWrittenYaml(front);
        if (fast !== null) expectSame(fast, parseYamlSubset(front));
        expectSame(readFrontmatter(front), parseYamlSubset(front));
      }),
      { numRuns: RUNS * 5 },
    );
  });

  it.each([
    ['an empty text', ''],
    ['a key without a block at the end', 'id: a\nrecurrence:'],
    ['a key without a block before the next', 'recurrence:\nid: a'],
    ['nested blocks', 'recurrence:\n  frequency: monthly\n  anchors:\n    due: 31\nid: a'],
    ['a list and an empty list', 'tags:\n  - a\n  - "#b"\nmore: []\nmap: {}'],
    ['escaped quotes', 'title: "say \\"hi\\" \\u00e9\\n"'],
    ['numbers', 'a: -0\nb: 1.50\nc: 007\nd: 1e3\ne: -'],
    ['an own key named __proto__', '__proto__: x\nid: a'],
    ['a key written twice', 'id: a\nid: b\nai:\n  x: 1\nai: 2'],
  ])('reads %s in one pass', (_, front) => {
    const fast = readWrittenYaml(front);
    expect(fast).not.toBeNull();
    expectSame(fast, parseYamlSubset(front));
  });

  it.each([
    ['a comment line', 'id: a\n# note\ntitle: b'],
    ['a comment after a value', 'id: a # note'],
    ['a blank line', 'id: a\n\ntitle: b'],
    ['a block scalar', 'notes: |\n  one\n  two'],
    ['a single-quoted value', "title: 'it''s'"],
    ['a flow list', 'tags: [a, b]'],
    ['a tab before a key', 'ai:\n\tmodel: x'],
    ['CR LF line ends', 'id: a\r\ntitle: b'],
    ['a deeper indent', 'ai:\n    model: x'],
    ['an indent that is not the block', 'ai:\n  model: x\n model2: y'],
    ['list items at the key indent', 'tags:\n- a\n- b'],
    ['a list item in a mapping', 'ai:\n  model: x\n  - y'],
    ['a key in a list', 'tags:\n  - a\n  b: c'],
    ['a space before the colon', 'id : a'],
    ['two spaces after the colon', 'id:  a'],
    ['a trailing space', 'id: a '],
    ['a hash inside a plain value', 'title: C#'],
    ['a key of other letters', 'título: x'],
    ['an open quote', 'title: "a'],
    ['text after the closing quote', 'title: "a" b'],
    ['an empty list item', 'tags:\n  - '],
    ['a line that is no key', 'just words'],
  ])('leaves %s to the full reader', (_, front) => {
    expect(readWrittenYaml(front)).toBeNull();
    expectSame(readFrontmatter(front), parseYamlSubset(front));
  });

  it('leaves nesting past the depth limit to the full reader, which refuses it', () => {
    const front = Array.from({ length: 40 }, (_, i) => `${' '.repeat(2 * i)}k${i}:`).join('\n');
    expect(readWrittenYaml(front)).toBeNull();
    expect(() => readFrontmatter(front)).toThrow(VaultMessageError);
  });
});
