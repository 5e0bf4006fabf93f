import type { Task } from '@quillmark/core';
import { describe, expect, it, vi } from 'vitest';
import { settleWrites } from './settleWrites';
import type { SaveOutcome } from './storeTypes';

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
});
