import { describe, expect, it } from 'vitest';
import { normalizeTask } from '@quillmark/core';
import {
  canonicalTaskPath,
  conflictCopy,
  restoreTarget,
  serializeTaskFile,
  sortTrash,
  trashItem,
  trashTimeOf,
} from './index';

const clock = () => new Date('2024-05-02T12:00:00.000Z');
const task = (fields: Record<string, unknown>) =>
  normalizeTask({ createdAt: '2024-05-01T10:00:00.000Z', ...fields }, clock);

describe('trashTimeOf', () => {
  it.each([
    'a--deleted-1714557600000.md',
    'a--deleted-20240501100000.md',
    'a--deleted-20240501100000-2.md',
    'a--deleted-1714557600.md',
  ])('reads %s', (name) => {
    expect(trashTimeOf(name)).toBe('2024-05-01T10:00:00.000Z');
  });

  it.each([
    'x.md',
    'a--deleted-.md',
    'a--deleted-20241301100000.md',
    'a--deleted-99999999999999999.md',
  ])('gives nothing for %s', (name) => {
    expect(trashTimeOf(name)).toBe('');
  });
});

describe('trash items', () => {
  it('parses the file and keeps the error of one that is not a task', () => {
    const good = trashItem('a--deleted-1714557600.md', serializeTaskFile(task({ id: 'a' })), clock);
    expect(good.task?.id).toBe('a');
    expect(good.task?.path).toBe('');
    expect(good.error).toBe('');
    const bad = trashItem('b.md', 'hello', clock);
    expect(bad).toMatchObject({ task: null, error: 'Task file is missing YAML frontmatter.' });
  });

  it('sorts newest first, then by name descending', () => {
    const items = [
      { name: 'a', deletedAt: '2024-01-01T00:00:00.000Z' },
      { name: 'z', deletedAt: '' },
      { name: 'b', deletedAt: '2024-02-01T00:00:00.000Z' },
      { name: 'c', deletedAt: '2024-01-01T00:00:00.000Z' },
    ];
    expect(sortTrash(items).map((i) => i.name)).toEqual(['b', 'c', 'a', 'z']);
  });
});

describe('conflict copies', () => {
  it('lists the fields that differ from the live task', () => {
    const live = task({ id: 'a', title: 'One', tags: ['x'], path: 'Tasks/active/a.md' });
    const copyText = serializeTaskFile({ ...live, title: 'Two', tags: ['y'], due: '2024-05-09' });
    const copy = conflictCopy('Tasks/active/a.conflict-1.md', copyText, [live], clock);
    expect(copy.live).toBe(live);
    expect(copy.differences).toEqual(['title', 'due', 'tags']);
  });

  it('has no differences without a live task or a parsed copy', () => {
    expect(conflictCopy('p.md', serializeTaskFile(task({ id: 'a' })), [], clock)).toMatchObject({
      live: null,
      differences: [],
    });
    expect(conflictCopy('p.md', '---\n', [], clock)).toMatchObject({
      task: null,
      error: 'Task file has unterminated YAML frontmatter.',
    });
  });
});

describe('restoreTarget', () => {
  const deleted = trashItem(
    'x--deleted-1.md',
    serializeTaskFile(task({ id: 'a', title: 'Plan' })),
    clock,
  );

  it('gives the canonical path', () => {
    expect(restoreTarget(deleted, [], clock)).toEqual({
      path: canonicalTaskPath(deleted.task!, clock),
    });
  });

  it('refuses a task that is live', () => {
    expect(restoreTarget(deleted, [task({ id: 'a' })], clock)).toEqual({
      error: '\u201CPlan\u201D is already in your tasks.',
    });
  });

  it('refuses when another file sits at the path', () => {
    const other = task({ id: 'b', path: canonicalTaskPath(deleted.task!, clock).toUpperCase() });
    expect(restoreTarget(deleted, [other], clock)).toEqual({
      error: 'Another task file is already where \u201CPlan\u201D goes back to.',
    });
  });

  it('refuses an item that is not a task', () => {
    expect(restoreTarget({ task: null, error: '' }, [], clock)).toEqual({
      error: 'This file is not a task.',
    });
  });
});
