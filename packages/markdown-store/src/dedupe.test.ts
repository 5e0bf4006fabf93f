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

  describe('several copies at their own canonical paths (a move cut short)', () => {
    const copy = (fields: Record<string, unknown>) => {
      const task = normalizeTask(
        { id: 'a', title: 'T', createdAt: '2024-05-01T00:00:00.000Z', ...fields },
        clock,
      );
      return { ...task, path: canonicalTaskPath(task, clock) };
    };
    const old = { title: 'Old', updatedAt: '2024-05-01T10:00:00.000Z', mtimeMs: 200 };
    const cases = [
      {
        name: 'renamed: the later updated time wins over the modification time',
        tasks: [
          copy(old),
          copy({ title: 'New', updatedAt: '2024-05-01T10:00:01.000Z', mtimeMs: 100 }),
        ],
        shown: 'New',
      },
      {
        name: 'completed: the completed copy is newer',
        tasks: [
          copy({
            ...old,
            title: 'Done',
            completed: true,
            completedAt: '2024-06-02T10:00:00.000Z',
            updatedAt: '2024-06-02T10:00:00.000Z',
          }),
          copy(old),
        ],
        shown: 'Done',
      },
      {
        name: 'same updated time: the later modification time wins',
        tasks: [copy(old), copy({ ...old, title: 'New', mtimeMs: 300 })],
        shown: 'New',
      },
      {
        name: 'an unreadable updated time counts as the oldest',
        tasks: [copy({ ...old, title: 'Bad', updatedAt: 'garbage', mtimeMs: 900 }), copy(old)],
        shown: 'Old',
      },
    ];
    it.each(cases)('$name', ({ tasks, shown }) => {
      for (const order of [tasks, [...tasks].reverse()]) {
        const result = dedupeTasks(order, undefined, clock);
        expect(result.tasks.map((t) => t.title)).toEqual([shown]);
        expect(result.messages).toHaveLength(1);
      }
    });

    it('with equal times the first one stays', () => {
      const tasks = [copy(old), copy({ ...old, title: 'B' })];
      expect(dedupeTasks(tasks, undefined, clock).tasks).toEqual([tasks[0]]);
      expect(dedupeTasks([...tasks].reverse(), undefined, clock).tasks).toEqual([tasks[1]]);
    });

    it('a newer copy away from its canonical path still loses to the canonical one', () => {
      const canonical = copy(old);
      const stray = {
        ...copy({ ...old, updatedAt: '2030-01-01T00:00:00.000Z' }),
        path: 'Tasks/active/x.md',
      };
      expect(dedupeTasks([stray, canonical], undefined, clock).tasks).toEqual([canonical]);
    });
  });
});
