import type { Task } from '@quillmark/core';
import { describe, expect, it, vi } from 'vitest';
import { settleWrites } from './settleWrites';
import type { SaveOutcome, TaskListRead } from './storeTypes';

const task = (id: string, path: string) => ({ id, title: id, path }) as Task;
const outcome = (path: string, fields: Partial<SaveOutcome> = {}): SaveOutcome => ({
  written: true,
  taskTitle: '',
  protectedPath: path,
  canonicalPath: path,
  contentHash: `h-${path}`,
  mtimeMs: 5,
  ...fields,
});

describe('settleWrites', () => {
  const prev = { tasks: [task('a', 'A.md'), task('b', 'b.md'), task('c', 'c.md')], errors: ['e'] };

  it('patches clean saves in, sorted by path, and notes each patched task', async () => {
    const noted = vi.fn();
    const reread = vi.fn();
    const settled = await settleWrites(
      reread,
      prev,
      [
        { task: task('b', 'b.md'), outcome: outcome('b.md') },
        { task: task('a', 'A.md'), outcome: outcome('z.md') },
      ],
      noted,
    );
    expect(reread).not.toHaveBeenCalled();
    expect(settled.tasks.map((entry) => entry.path)).toEqual(['b.md', 'c.md', 'z.md']);
    expect(settled.tasks[0]).toMatchObject({ contentHash: 'h-b.md', mtimeMs: 5 });
    expect(settled.tasks[1]).toBe(prev.tasks[2]);
    expect(noted.mock.calls.map(([entry]) => entry)).toEqual([settled.tasks[0], settled.tasks[2]]);
    expect(settled.errors).toBe(prev.errors);
  });

  it('reads again, noting nothing, after a save that made a copy', async () => {
    const noted = vi.fn();
    const read = { tasks: [], errors: [] };
    const settled = await settleWrites(
      async () => read,
      prev,
      [{ task: task('a', 'A.md'), outcome: outcome('A.md', { conflictPath: 'A.conflict-1.md' }) }],
      noted,
    );
    expect(settled).toBe(read);
    expect(noted).not.toHaveBeenCalled();
  });

  // The patched list is always in path order, as a stable sort of it would put it.
  it.each([
    ['a path moved later', ['a.md', 'b.md', 'c.md', 'd.md'], { b: 'x.md' }],
    ['a path moved earlier', ['a.md', 'b.md', 'c.md', 'd.md'], { d: '0.md' }],
    ['several moved, one added', ['a.md', 'b.md', 'c.md'], { a: 'z.md', c: 'B.md', n: 'bb.md' }],
    ['a list out of order', ['c.md', 'a.md', 'b.md'], { a: 'd.md' }],
    ['two tasks at one path', ['a.md', 'b.md', 'c.md'], { c: 'a.md' }],
    ['nothing moved', ['a.md', 'b.md'], { a: 'a.md' }],
  ])('keeps path order when %s', async (_, paths, saves: Record<string, string>) => {
    const before = paths.map((path) => task(path.slice(0, 1), path));
    const settled = await settleWrites(
      vi.fn(),
      { tasks: before, errors: [] },
      Object.entries(saves).map(([id, path]) => ({
        task: task(id, `${id}.md`),
        outcome: outcome(path),
      })),
    );
    const patched = before.map((entry) =>
      saves[entry.id] === undefined ? entry : { ...entry, path: saves[entry.id] },
    );
    for (const [id, path] of Object.entries(saves)) {
      if (!before.some((entry) => entry.id === id)) patched.push(task(id, path));
    }
    const expected = [...patched].sort((a, b) =>
      a.path! < b.path! ? -1 : a.path! > b.path! ? 1 : 0,
    );
    expect(settled.tasks.map((entry) => `${entry.id}:${entry.path}`)).toEqual(
      expected.map((entry) => `${entry.id}:${entry.path}`),
    );
  });

  it('keeps path order over saves that build on each other', async () => {
    let list: TaskListRead = {
      tasks: ['a.md', 'c.md', 'e.md'].map((path) => task(path.slice(0, 1), path)),
      errors: [],
    };
    for (const [id, path] of [
      ['a', 'd.md'],
      ['e', 'b.md'],
      ['n', 'a.md'],
      ['c', 'f.md'],
    ]) {
      list = await settleWrites(vi.fn(), list, [{ task: task(id, ''), outcome: outcome(path) }]);
    }
    expect(list.tasks.map((entry) => `${entry.id}:${entry.path}`)).toEqual([
      'n:a.md',
      'e:b.md',
      'a:d.md',
      'c:f.md',
    ]);
  });
});
