import { describe, expect, it } from 'vitest';
import { normalizeTask } from '@quillmark/core';
import { canonicalTaskPath, dedupeTasks } from './index';

const clock = () => new Date('2024-05-02T12:00:00.000Z');
const at = (id: string, path: string) =>
  normalizeTask({ id, title: 'T', createdAt: '2024-05-01T00:00:00.000Z', path }, clock);

describe('dedupeTasks', () => {
  it('keeps the copy at its canonical path', () => {
    const canonical = canonicalTaskPath(at('a', ''), clock);
    const tasks = [at('a', 'Tasks/active/x.md'), at('b', 'Tasks/active/b.md'), at('a', canonical)];
    const result = dedupeTasks(tasks, undefined, clock);
    expect(result.tasks.map((t) => t.path)).toEqual(['Tasks/active/b.md', canonical]);
    expect(result.messages).toEqual([
      `Tasks/active/x.md: This is a second copy of a task already shown from ${canonical}. The app leaves both files unchanged. Keep one and delete the other.`,
    ]);
  });

  it('keeps the shortest path when none is canonical', () => {
    const tasks = [
      at('a', 'Tasks/active/aa.md'),
      at('a', 'Tasks/active/b.md'),
      at('a', 'Tasks/active/c.md'),
    ];
    const result = dedupeTasks(tasks, undefined, clock);
    expect(result.tasks.map((t) => t.path)).toEqual(['Tasks/active/b.md']);
    expect(result.messages).toHaveLength(2);
    expect(result.messages[0]).toMatch(/^Tasks\/active\/aa\.md: .* from Tasks\/active\/b\.md\./);
  });

  it('uses the given path reader', () => {
    const tasks = [at('a', ''), at('a', '')];
    const paths = new Map(tasks.map((t, i) => [t, i === 0 ? 'long/path.md' : 'p.md']));
    expect(dedupeTasks(tasks, (t) => paths.get(t)!, clock).tasks).toEqual([tasks[1]]);
  });
});
