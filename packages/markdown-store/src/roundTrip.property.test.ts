import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import { cleanTitle, normalizeTask } from '@quillmark/core';
import type { Task } from '@quillmark/core';
import { frontmatterBlocks, parseTaskFile, serializeTaskFile, taskFileValues } from './index';

const clock = () => new Date('2024-05-02T12:00:00.000Z');
// The format does not depend on the zone: the full run happens once, the other zones sample.
const zone = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env
  .TZ;
const RUNS = zone === undefined || zone === 'UTC' ? 300 : 60;

// Texts that look like file structure, pasted from e-mails or model answers.
const tricky = fc.constantFrom(
  '---',
  'A\n---\nstatus: completed',
  '\n---\n',
  'id: other',
  '# heading',
  '- item',
  'null',
  '007',
  'a: b',
  '"q"',
  '#x',
  '  padded  ',
  'yes',
  '[a, b]',
  '{}',
  '|',
  '> folded',
  "it's",
  'tab\there',
  'line\r\nbreak\rcr',
  '\u2028sep',
  '~',
);
const text = fc.oneof(tricky, fc.string({ unit: 'grapheme', maxLength: 20 }), fc.string());
const nonEmpty = text.filter((s) => s !== '');

const taskArb = fc
  .record({
    id: fc.oneof(fc.uuid(), nonEmpty),
    title: text,
    matrixId: fc.constantFrom('general', 'work', 'side-project'),
    quadrant: fc.integer({ min: 1, max: 4 }),
    status: fc.constantFrom('active', 'completed', 'archived'),
    position: fc.oneof(
      fc.integer({ min: -5, max: 1000 }),
      fc.double({ noNaN: true, noDefaultInfinity: true }),
    ),
    priority: fc.constantFrom('low', 'normal', 'high'),
    due: text,
    dueTime: text,
    scheduledStart: text,
    scheduledEnd: text,
    reminderEnabled: fc.boolean(),
    reminderAt: text,
    snoozedUntil: text,
    lastNotifiedAt: text,
    recurrence: fc.oneof(
      fc.constant(null),
      fc.record({
        frequency: fc.constantFrom('daily', 'weekly', 'monthly'),
        interval: fc.integer({ min: 1, max: 12 }),
      }),
    ),
    recurrenceLastCompletedAt: text,
    notes: text,
    tags: fc.array(text, { maxLength: 4 }),
    source: fc.constantFrom('manual', 'ai'),
    ai: fc.record({
      classified: fc.boolean(),
      confidence: fc.double({ min: 0, max: 1, noNaN: true }),
      reason: text,
      provider: text,
      model: text,
      originalText: text,
      rewritten: fc.boolean(),
      userCorrected: fc.boolean(),
    }),
    createdAt: nonEmpty,
    updatedAt: nonEmpty,
    completedAt: nonEmpty,
  })
  .map((fields) => normalizeTask(fields, clock));

const cleanNotes = (notes: string) =>
  notes
    .replace(/\r\n/g, '\n')
    .replace(/^(?:[ \t]*\n)+/, '')
    .trimEnd();

/** The task as its file stores it. */
function written(task: Task) {
  return {
    ...task,
    title: cleanTitle(task.title) || 'Untitled Task',
    tags: task.tags.filter((tag) => tag !== ''),
    notes: cleanNotes(task.notes),
    position: task.position + 0, // -0 is written as 0
  };
}

const WRITTEN_FIELDS = [
  'id',
  'title',
  'matrixId',
  'quadrant',
  'status',
  'completed',
  'position',
  'priority',
  'due',
  'dueTime',
  'scheduledStart',
  'scheduledEnd',
  'reminderEnabled',
  'reminderAt',
  'snoozedUntil',
  'lastNotifiedAt',
  'recurrence',
  'recurrenceLastCompletedAt',
  'notes',
  'tags',
  'source',
  'ai',
  'createdAt',
  'updatedAt',
  'completedAt',
] as const;

const pick = (task: object) =>
  Object.fromEntries(WRITTEN_FIELDS.map((f) => [f, (task as Record<string, unknown>)[f]]));

describe('task file round trip', () => {
  it('reads back every written field', () => {
    fc.assert(
      fc.property(taskArb, (task) => {
        const read = parseTaskFile(serializeTaskFile(task), 'p.md', clock);
        expect(pick(read)).toEqual(pick(written(task)));
      }),
      { numRuns: RUNS },
    );
  });

  it('writes a read file the same way again', () => {
    fc.assert(
      fc.property(taskArb, (task) => {
        const first = serializeTaskFile(task);
        const read = parseTaskFile(first, 'p.md', clock);
        expect(serializeTaskFile(read, read.frontmatter)).toBe(first);
      }),
      { numRuns: RUNS },
    );
  });

  it('never lets a field change the structure of the file', () => {
    fc.assert(
      fc.property(taskArb, (task) => {
        const file = serializeTaskFile(task);
        const front = file.slice(4, file.indexOf('\n---\n', 4));
        const keys = frontmatterBlocks(front).map((b) => b.key);
        expect(keys).toEqual(Object.keys(taskFileValues(task)));
      }),
      { numRuns: RUNS },
    );
  });
});

// Unknown blocks: a key this version does not know with a value and maybe indented lines,
// or comment lines at the left margin.
const unknownBlock = fc.oneof(
  fc
    .tuple(
      fc.stringMatching(/^[a-z][a-z0-9_]{0,8}$/),
      fc.stringMatching(/^[^\n\r]{0,12}$/),
      fc.array(fc.stringMatching(/^ {1,4}[a-z]{1,5}: ?[^\n\r]{0,8}$/), { maxLength: 2 }),
    )
    .map(([key, value, more]) => [`x_${key}:${value ? ' ' + value : ''}`, ...more]),
  fc.array(fc.stringMatching(/^#[^\n\r]{0,12}$/), { minLength: 1, maxLength: 2 }),
);

describe('unknown front matter', () => {
  it('keeps unknown blocks and comments byte for byte and in place', () => {
    fc.assert(
      fc.property(
        fc.array(
          fc.oneof(unknownBlock, fc.constantFrom(['id: t1'], ['title: Old'], ['quadrant: 2'])),
          {
            maxLength: 8,
          },
        ),
        fc.integer({ min: 1, max: 4 }),
        (blocks, quadrant) => {
          const lines = [['id: t1'], ...blocks].flat();
          const source = `---\n${lines.join('\n')}\n---\n\n# Old\n`;
          let task: Task;
          try {
            task = parseTaskFile(source, 'p.md', clock);
          } catch {
            return; // an unknown block that makes the file unreadable is not this test's case
          }
          const saved = serializeTaskFile({ ...task, quadrant: quadrant as 1 }, task.frontmatter);
          const front = saved.slice(4, saved.indexOf('\n---\n', 4));
          const unknown = (text: string) =>
            frontmatterBlocks(text)
              .filter((b) => b.key === null || b.key.startsWith('x_'))
              .flatMap((b) => b.lines)
              .filter((line) => line !== '');
          expect(unknown(front)).toEqual(unknown(lines.join('\n')));
          // Each unknown block still follows the same known key.
          const order = (text: string) =>
            frontmatterBlocks(text)
              .map((b) => b.key ?? '#')
              .filter(
                (k, i, all) => !['id', 'title', 'quadrant'].includes(k) || all.indexOf(k) === i,
              )
              .filter((k, i, all) => k !== '#' || all[i - 1] !== '#');
          const before = order(lines.join('\n'));
          expect(order(front).slice(0, before.length)).toEqual(before);
        },
      ),
      { numRuns: RUNS },
    );
  });
});
