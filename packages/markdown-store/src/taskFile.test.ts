import { describe, expect, it } from 'vitest';
import { normalizeTask } from '@quillmark/core';
import { fileFrontmatterOf, parseTaskFile, serializeTaskFile, VaultMessageError } from './index';

const NOW = '2024-06-01T12:00:00.000Z';
const clock = () => new Date(NOW);

const EXAMPLE = `---
schema_version: 1
id: 3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b
title: Call the dentist
matrix_id: general
quadrant: 2
status: active
completed: false
position: 0
priority: normal
due: 2024-05-03
due_time: null
scheduled_start: null
scheduled_end: null
reminder_enabled: true
reminder_at: "2024-05-03T07:00:00.000Z"
snoozed_until: null
last_notified_at: null
recurrence: {}
recurrence_last_completed_at: null
created: "2024-05-01T08:30:00.000Z"
updated: "2024-05-01T08:30:00.000Z"
completed_at: null
source: manual
tags:
  - health
ai:
  classified: false
  confidence: 1
  reason: null
  provider: null
  model: null
  original_text: null
  rewritten: false
  user_corrected: false
---

# Call the dentist

Ask for a morning slot.
`;

const file = (frontmatter: string, body = '# T\n') => `---\n${frontmatter}\n---\n\n${body}`;
const read = (text: string) => parseTaskFile(text, 'Tasks/active/t.md', clock);

function failure(text: string): { code: string; message: string } {
  try {
    read(text);
  } catch (error) {
    expect(error).toBeInstanceOf(VaultMessageError);
    const e = error as VaultMessageError;
    return { code: e.code, message: e.message };
  }
  throw new Error('the file was read');
}

describe('writing', () => {
  it('writes a new task exactly in the documented layout', () => {
    const task = normalizeTask(
      {
        id: '3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b',
        title: 'Call the dentist',
        quadrant: 2,
        due: '2024-05-03',
        reminderEnabled: true,
        reminderAt: '2024-05-03T07:00:00.000Z',
        tags: ['health'],
        notes: '\n  \nAsk for a morning slot.\n\n  ',
        createdAt: '2024-05-01T08:30:00.000Z',
        updatedAt: '2024-05-01T08:30:00.000Z',
      },
      clock,
    );
    expect(serializeTaskFile(task)).toBe(EXAMPLE);
  });

  it('reads the documented file back and writes it unchanged', () => {
    const task = read(EXAMPLE);
    expect(task).toMatchObject({
      id: '3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b',
      title: 'Call the dentist',
      quadrant: 2,
      due: '2024-05-03',
      dueTime: '',
      reminderEnabled: true,
      tags: ['health'],
      notes: 'Ask for a morning slot.',
      path: 'Tasks/active/t.md',
      recurrence: null,
    });
    expect(serializeTaskFile(task, task.frontmatter)).toBe(EXAMPLE);
  });

  it('writes a monthly rule with its anchors last', () => {
    const task = normalizeTask(
      { id: 'm', due: '2024-01-31', recurrence: { frequency: 'monthly', interval: 1 } },
      clock,
    );
    expect(serializeTaskFile(task)).toContain(
      'recurrence:\n  frequency: monthly\n  interval: 1\n  anchors:\n    due: 31\n',
    );
  });
});

describe('reading', () => {
  it('reads a byte-order mark and CR LF like LF', () => {
    const crlf = '\uFEFF' + EXAMPLE.replace(/\n/g, '\r\n');
    const a = read(crlf);
    const b = read(EXAMPLE);
    expect({ ...a, frontmatterText: '' }).toEqual({ ...b, frontmatterText: '' });
    expect(a.frontmatterText).toBe(b.frontmatterText);
  });

  it.each([
    ['no front matter', '# T\n', 'missingFrontmatter'],
    ['nothing between the lines', '---\n---\n', 'unterminatedFrontmatter'],
    ['no final line feed', '---\nid: a\n---', 'unterminatedFrontmatter'],
    ['an empty front matter', '---\n\n---\n', 'missingId'],
    ['no id', file('title: x'), 'missingId'],
    ['an empty id', file('id:'), 'missingId'],
    ['a newer format', file('id: a\nschema_version: 2'), 'newerFormat'],
    ['an unknown status', file('id: a\nstatus: Done'), 'unknownStatus'],
    ['a repeat rule as text', file('id: a\nrecurrence: weekly'), 'unreadableRepeat'],
    [
      'a repeat rule of another kind',
      file('id: a\nrecurrence:\n  frequency: yearly'),
      'unreadableRepeat',
    ],
  ])('refuses %s', (_, text, code) => {
    expect(failure(text).code).toBe(code);
  });

  it('names the version and status as written', () => {
    expect(failure(file('id: a\nschema_version: 2')).message).toBe(
      'Saved by a newer version of Quillmark AI (task format 2). Update the app to open this task.',
    );
    expect(failure(file('id: a\nstatus: Done')).message).toBe(
      'Has the status "Done", which this version of the app does not know.',
    );
  });

  it('reads plain values', () => {
    expect(read(file('id: 42')).id).toBe('42');
    expect(read(file('id: a\nschema_version: 1')).id).toBe('a');
    expect(read(file('id: a\nstatus: Completed')).status).toBe('completed');
    expect(read(file('id: a\nrecurrence: {}')).recurrence).toBeNull();
    expect(
      read(file('id: a\nrecurrence:\n  frequency: Daily\n  interval: "3"')).recurrence,
    ).toEqual({
      frequency: 'daily',
      interval: 3,
    });
  });

  it.each([
    ['yes', true],
    ['Y', true],
    ['1', true],
    ['On', true],
    ['"no"', false],
    ['0', false],
    ['', false],
  ])('reads completed: %s as %s', (value, completed) => {
    expect(read(file(`id: a\ncompleted: ${value}`)).completed).toBe(completed);
  });

  it.each([
    ["[a, 'b, c']", ['a', 'b, c']],
    ['a, b', ['a, b']],
    ['[]', []],
    ['', []],
    ['\n  - x\n  - null\n  - ""\n  - 7', ['x', '7']],
  ])('reads tags: %s', (value, tags) => {
    expect(read(file(`id: a\ntags: ${value}`)).tags).toEqual(tags);
  });

  it('takes the title from the heading when the front matter has none', () => {
    const task = read(file('id: a', '# Plan\n\nDetails\n'));
    expect([task.title, task.notes]).toEqual(['Plan', 'Details']);
  });

  it('keeps a heading that differs from the front-matter title in the notes', () => {
    const task = read(file('id: a\ntitle: Plan', '# Other\n\nDetails\n'));
    expect([task.title, task.notes]).toEqual(['Plan', '# Other\n\nDetails']);
  });

  it('fills missing times with the time of reading', () => {
    const task = read(file('id: a\ncompleted: true'));
    expect([task.createdAt, task.updatedAt, task.completedAt]).toEqual([NOW, NOW, NOW]);
    expect(read(file('id: a\nai:\n  classified: yes')).source).toBe('ai');
  });

  it('reads 31 levels of nesting and refuses the 32nd', () => {
    const nested = (levels: number) =>
      Array.from({ length: levels }, (_, i) => `${'  '.repeat(i)}k${i}:`).join('\n') +
      `\n${'  '.repeat(levels)}leaf: 1`;
    expect(read(file(`id: a\n${nested(31)}`)).frontmatter.k0).toBeTruthy();
    expect(failure(file(`id: a\n${nested(32)}`))).toEqual({
      code: 'tooDeep',
      message: 'Task frontmatter nests deeper than 32 levels.',
    });
  });
});

describe('keeping what this version does not know', () => {
  it('reads known keys up to an inline comment and keeps every comment and byte on a save', () => {
    const commented = EXAMPLE.replace('quadrant: 2', 'quadrant: 2  # schedule it')
      .replace('priority: normal', 'priority: high  # note')
      .replace('due: 2024-05-03', 'due: 2024-05-03 # dentist said so')
      .replace('completed: false', 'completed: false\t# not yet')
      .replace('tags:', 'tags:  # labels')
      .replace('  - health', '  - health  # yearly')
      .replace('  confidence: 1', '  confidence: 1  # set by hand')
      .replace('title: Call the dentist', 'title: "Call the dentist"  # short');
    expect(commented.match(/#/g)).toHaveLength(9);
    const task = read(commented);
    expect([task.quadrant, task.priority, task.due, task.completed, task.tags]).toEqual([
      2,
      'high',
      '2024-05-03',
      false,
      ['health'],
    ]);
    expect([task.title, task.notes, task.ai.confidence]).toEqual([
      'Call the dentist',
      'Ask for a morning slot.',
      1,
    ]);
    const unchanged = serializeTaskFile(task, task.frontmatter);
    expect(unchanged).toBe(commented);

    const moved = serializeTaskFile({ ...task, quadrant: 1, priority: 'low' }, task.frontmatter);
    expect(moved).toBe(
      unchanged
        .replace('quadrant: 2  # schedule it', 'quadrant: 1  # schedule it')
        .replace('priority: high  # note', 'priority: low  # note'),
    );
    expect(read(moved).quadrant).toBe(1);
  });

  it('keeps the comment of a key whose value changes form', () => {
    const task = read(file('id: a\ntitle: T\ndue:  # none yet\ntags: work # one tag'));
    expect([task.due, task.tags]).toEqual(['', ['work']]);
    const saved = serializeTaskFile({ ...task, due: '2024-07-01', tags: [] }, task.frontmatter);
    expect(saved).toContain('\ndue: 2024-07-01  # none yet\n');
    expect(saved).toContain('\ntags: [] # one tag\n');
  });

  it('keeps unknown keys and comments at their place byte for byte', () => {
    const text = file(
      'id: a\ntitle: T\nproject:   home   # mine\n# a comment\nquadrant: 1\nlist:\n- left margin\nextra:\n   deep:  1\n',
    );
    const task = read(text);
    const saved = serializeTaskFile({ ...task, quadrant: 3 }, task.frontmatter);
    const front = saved.split('\n---\n')[0];
    expect(front).toContain(
      '---\nid: a\ntitle: T\nproject:   home   # mine\n# a comment\nquadrant: 3\nlist:\n- left margin\nextra:\n   deep:  1\n',
    );
    expect(front.indexOf('status: active')).toBeGreaterThan(front.indexOf('deep:'));
  });

  it('drops a second title block', () => {
    const task = read(file('id: a\ntitle: One\ntitle: Two\n  more\nx: 1'));
    const saved = serializeTaskFile(task, task.frontmatter);
    expect(saved.match(/^title:/gm)).toHaveLength(1);
    expect(saved).toContain('title: Two\nx: 1\n');
  });

  it('keeps the keys of a task whose front-matter text is missing', () => {
    const task = read(file('id: a\ncustom: yes'));
    const saved = serializeTaskFile({ ...task, frontmatterText: '' }, task.frontmatter);
    expect(saved).toMatch(/ai:\n(  .*\n)+custom: "yes"\n---/);
  });

  it('keeps unknown ai keys and the file version', () => {
    const task = read(file('id: a\nschema_version: 1\nai:\n  score: 0.5\n  classified: true'));
    const saved = serializeTaskFile(
      { ...task, ai: { ...task.ai, classified: false } },
      task.frontmatter,
    );
    expect(saved).toContain('ai:\n  score: 0.5\n  classified: false\n  confidence: 1\n');
  });

  it.each([
    ['unknown ai keys', 'id: a\nschema_version: 1\nai:\n  score: 0.5\n  classified: true'],
    ['unknown keys and comments', 'id: a\ntitle: T\nproject: home # mine\nextra:\n   deep:  1'],
    [
      'a nested recurrence',
      'id: a\ndue: 2024-05-01\nrecurrence:\n  frequency: weekly\n  interval: 2',
    ],
  ])('writes a task kept without its parsed front matter as with it: %s', (_, front) => {
    const task = read(file(front));
    const changed = { ...task, quadrant: 4 as const, ai: { ...task.ai, classified: false } };
    expect(serializeTaskFile({ ...changed, frontmatter: {} })).toBe(
      serializeTaskFile(changed, task.frontmatter),
    );
    expect(fileFrontmatterOf({ ...task, frontmatter: {} })).toEqual(task.frontmatter);
  });
});
