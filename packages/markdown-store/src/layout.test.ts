import { describe, expect, it } from 'vitest';
import { normalizeTask } from '@quillmark/core';
import {
  canonicalTaskPath,
  creationDate,
  fileSlug,
  isTaskFilePath,
  samePath,
  taskIdPart,
  vaultPathKey,
} from './index';

const UUID = '3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b';
const clock = () => new Date(2024, 4, 2, 1, 0); // local 2024-05-02 01:00

describe('file names', () => {
  it.each([
    [UUID, '3f2a1b4c'],
    ['TASK_42', 'TASK_42'],
    ['', 'task'],
    ['a b', 'h04m7u2a'],
    ['-abc', 'h1ue44w8'],
  ])('taskIdPart(%j) is %s', (id, part) => {
    expect(taskIdPart(id)).toBe(part);
  });

  it.each([
    ['Call the dentist!', 'call-the-dentist'],
    ['!!!', 'task'],
    ['', 'task'],
    ['snake_case', 'snake-case'],
    ['x'.repeat(70), 'x'.repeat(60)],
    ['Ünïcode 2', 'n-code-2'],
  ])('fileSlug(%j) is %s', (title, slug) => {
    expect(fileSlug(title)).toBe(slug);
  });

  it('dates a name by the creation time as written', () => {
    expect(creationDate('2024-05-01T23:30:00.000Z', 'x')).toBe('2024-05-01');
    expect(creationDate('2024-05-01', 'x')).toBe('2024-05-01');
    expect(creationDate('2024-02-30T00:00:00Z', 'x')).toBe('x');
    expect(creationDate('yesterday', 'x')).toBe('x');
  });
});

describe('canonicalTaskPath', () => {
  const task = (fields: Record<string, unknown>) =>
    normalizeTask(
      { id: UUID, title: 'Call the dentist!', createdAt: '2024-05-01T23:30:00.000Z', ...fields },
      clock,
    );

  it.each([
    [{}, 'Tasks/active/2024-05-01-call-the-dentist--3f2a1b4c.md'],
    [{ createdAt: 'soon' }, 'Tasks/active/2024-05-02-call-the-dentist--3f2a1b4c.md'],
    [
      { completed: true, completedAt: '2024-06-02T10:00:00.000Z' },
      'Tasks/completed/2024-06/2024-05-01-call-the-dentist--3f2a1b4c.md',
    ],
    [
      { status: 'completed', completedAt: '' },
      'Tasks/completed/2024-05/2024-05-01-call-the-dentist--3f2a1b4c.md',
    ],
    [{ status: 'archived', completed: true }, 'Archive/2024-05-01-call-the-dentist--3f2a1b4c.md'],
  ])('%j lives at %s', (fields, path) => {
    expect(canonicalTaskPath(task(fields), clock)).toBe(path);
  });
});

describe('paths', () => {
  it('compares vault-relative paths loosely', () => {
    expect(vaultPathKey('.\\Tasks\\Active\\A.md')).toBe(vaultPathKey('tasks/active/a.md'));
    expect(samePath('./Tasks/a.md', 'TASKS/A.MD')).toBe(true);
    expect(samePath('Tasks/a.md', 'Tasks/b.md')).toBe(false);
  });

  it.each([
    ['Tasks/active/a.md', true],
    ['Tasks/completed/2024-05/a.md', true],
    ['Archive/old/a.md', true],
    ['Tasks/active/.hidden.md', false],
    ['Tasks/active/a.conflict-1700000000000.md', false],
    ['Tasks/active/a.txt', false],
    ['.quillmark/trash/a.md', false],
    ['notes/a.md', false],
  ])('isTaskFilePath(%s) is %s', (path, ok) => {
    expect(isTaskFilePath(path)).toBe(ok);
  });
});
