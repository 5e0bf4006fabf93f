// Saving a task read from a file that the writer did not lay out: only what changed changes.
import { describe, expect, it } from 'vitest';
import type { Task } from '@quillmark/core';
import { canonicalTaskPath, parseTaskFile, serializeTaskFile, taskSavePath } from './index';

const clock = () => new Date('2024-06-01T12:00:00.000Z');

const frontmatter = (title: string, extra = '') => `---
schema_version: 1
id: inv4471a
title: ${title}
matrix_id: general
quadrant: 1
status: active
completed: false
position: 3
priority: normal
due: null
due_time: null
scheduled_start: null
scheduled_end: null
reminder_enabled: false
reminder_at: null
snoozed_until: null
last_notified_at: null
recurrence: {}
recurrence_last_completed_at: null
created: "2024-05-01T08:30:00.000Z"
updated: "2024-05-01T08:30:00.000Z"
completed_at: null
source: manual
tags: []
ai:
  classified: false
  confidence: 1
  reason: null
  provider: null
  model: null
  original_text: null
  rewritten: false
  user_corrected: false${extra}
---
`;

// A title with an unquoted "#": the front matter reads "Order invoice" and a comment.
const INVOICE_PATH = 'Tasks/active/2024-05-01-order-invoice-4471--inv4471a.md';
const INVOICE = `${frontmatter('Order invoice #4471')}\n# Order invoice #4471\n\nAsk Anna.\n`;

const UPDATED = '2024-06-01T12:00:00.000Z';
const renumbered = (task: Task): Task => ({ ...task, position: 0, updatedAt: UPDATED });
const withNewPlace = (text: string) =>
  text.replace('position: 3', 'position: 0').replace(/updated: "[^"]*"/, `updated: "${UPDATED}"`);

function changedLines(before: string, after: string): string[] {
  const old = before.split('\n');
  return after.split('\n').filter((line, at) => line !== old[at]);
}

describe('a file the writer did not lay out', () => {
  it('shows the front-matter title and keeps the heading of the body in the notes', () => {
    const task = parseTaskFile(INVOICE, INVOICE_PATH, clock);
    expect(task.title).toBe('Order invoice');
    expect(task.notes).toBe('# Order invoice #4471\n\nAsk Anna.');
  });

  it('keeps its name and body on a save of a new place: only position and updated change', () => {
    const task = renumbered(parseTaskFile(INVOICE, INVOICE_PATH, clock));
    const saved = serializeTaskFile(task, task.frontmatter);
    expect(taskSavePath(task, clock)).toBe(INVOICE_PATH);
    expect(saved).toBe(withNewPlace(INVOICE));
    expect(changedLines(INVOICE, saved)).toEqual(['position: 0', `updated: "${UPDATED}"`]);
    const again = parseTaskFile(saved, INVOICE_PATH, clock);
    expect([again.title, again.notes, again.position]).toEqual([task.title, task.notes, 0]);
  });

  it.each([
    ['values in other spellings', 'quadrant: 1', 'quadrant: Q1'],
    ['a yes for true', 'reminder_enabled: false', 'reminder_enabled: no'],
    ['a flow list of tags', 'tags: []', 'tags: [home, "a, b"]'],
    ['a status in capitals', 'status: active', 'status: Active'],
    [
      'an unquoted time stamp',
      'created: "2024-05-01T08:30:00.000Z"',
      'created: 2024-05-01T08:30:00.000Z',
    ],
    ['a quoted title', 'title: Order invoice #4471', "title: 'Order invoice' # 4471"],
    ['a body without the blank line', '---\n\n# Order', '---\n# Order'],
    ['notes with trailing blanks', 'Ask Anna.\n', 'Ask Anna.  \n\n\n'],
    ['CR-free text after a missing final line feed', 'Ask Anna.\n', 'Ask Anna.'],
  ])('keeps %s byte for byte', (_, from, to) => {
    const text = INVOICE.replace(from, to);
    const task = parseTaskFile(text, INVOICE_PATH, clock);
    const saved = serializeTaskFile(renumbered(task), task.frontmatter);
    expect(saved).toBe(withNewPlace(text));
    expect(parseTaskFile(saved, INVOICE_PATH, clock)).toMatchObject({
      title: task.title,
      notes: task.notes,
      tags: task.tags,
      quadrant: task.quadrant,
      position: 0,
    });
  });

  it('takes the writer name and heading when the title changes', () => {
    const task = parseTaskFile(INVOICE, INVOICE_PATH, clock);
    const renamed = { ...task, title: 'Order invoice 4472' };
    expect(taskSavePath(renamed, clock)).toBe(
      'Tasks/active/2024-05-01-order-invoice-4472--inv4471a.md',
    );
    const saved = serializeTaskFile(renamed, task.frontmatter);
    expect(saved).toContain('\ntitle: Order invoice 4472 #4471\n');
    expect(
      saved.endsWith('---\n\n# Order invoice 4472\n\n# Order invoice #4471\n\nAsk Anna.\n'),
    ).toBe(true);
  });

  it('writes the notes anew when they change, and keeps the name', () => {
    const task = parseTaskFile(INVOICE, INVOICE_PATH, clock);
    const edited = { ...task, notes: 'Ask Ben.' };
    expect(taskSavePath(edited, clock)).toBe(INVOICE_PATH);
    expect(serializeTaskFile(edited, task.frontmatter)).toMatch(
      /---\n\n# Order invoice\n\nAsk Ben\.\n$/,
    );
  });

  it.each([
    [
      'a completion moves it to the month folder under its own name',
      { completed: true, status: 'completed', completedAt: '2024-06-01T12:00:00.000Z' },
      'Tasks/completed/2024-06/2024-05-01-order-invoice-4471--inv4471a.md',
    ],
    [
      'an archived task goes to Archive under its own name',
      { status: 'archived' },
      'Archive/2024-05-01-order-invoice-4471--inv4471a.md',
    ],
    ['a move to another quadrant keeps the path', { quadrant: 2 as const }, INVOICE_PATH],
  ])('%s', (_, change, path) => {
    const task = parseTaskFile(INVOICE, INVOICE_PATH, clock);
    expect(taskSavePath({ ...task, ...change } as Task, clock)).toBe(path);
  });

  it('keeps a sub-folder the person chose while the status stays', () => {
    const path = 'Tasks/active/work/invoice.md';
    const task = parseTaskFile(INVOICE, path, clock);
    expect(taskSavePath(renumbered(task), clock)).toBe(path);
    expect(taskSavePath({ ...task, title: 'Pay' }, clock)).toBe(
      'Tasks/active/work/2024-05-01-pay--inv4471a.md',
    );
  });

  it.each([
    ['a conflict copy', 'Tasks/active/2024-05-01-order-invoice-4471--inv4471a.conflict-9.md'],
    ['a trash file', ''],
  ])('saves %s at the task path', (_, path) => {
    const task = parseTaskFile(INVOICE, path, clock);
    expect(taskSavePath(renumbered(task), clock)).toBe(canonicalTaskPath(task, clock));
    expect(serializeTaskFile(renumbered(task))).toBe(withNewPlace(INVOICE));
  });

  it('follows the task once it was saved elsewhere', () => {
    const task = parseTaskFile(INVOICE, INVOICE_PATH, clock);
    const moved = { ...task, title: 'Pay', path: 'Tasks/active/2024-05-01-pay--inv4471a.md' };
    expect(taskSavePath({ ...moved, title: 'Order invoice' }, clock)).toBe(
      canonicalTaskPath(task, clock),
    );
  });

  it('saves a file the writer laid out as it saves a task of its own', () => {
    const task = parseTaskFile(INVOICE, INVOICE_PATH, clock);
    const written = serializeTaskFile({ ...task, fileRead: undefined, frontmatterText: '' });
    const path = canonicalTaskPath(task, clock);
    const read = parseTaskFile(written, path, clock);
    for (const change of [
      { position: 0 },
      { title: 'Pay', notes: 'Now.' },
      { status: 'archived' },
    ]) {
      const changed = { ...read, ...change };
      const own = { ...changed, fileRead: undefined };
      expect(taskSavePath(changed, clock)).toBe(canonicalTaskPath(own, clock));
      expect(serializeTaskFile(changed)).toBe(serializeTaskFile(own));
    }
  });

  it('keeps the name of a file without a creation time when saved on a later day', () => {
    const path = 'Tasks/active/invoice.md';
    const text = INVOICE.replace(/created: "[^"]*"\n/, '');
    const task = parseTaskFile(text, path, clock);
    const nextDay = () => new Date('2024-06-02T12:00:00.000Z');
    expect(taskSavePath(renumbered(task), nextDay)).toBe(path);
  });
});
