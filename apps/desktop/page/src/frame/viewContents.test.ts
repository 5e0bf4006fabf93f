import {
  activeTasksInQuadrant,
  doneTasks,
  dueSoonTasks,
  normalizeTask,
  recurringTasks,
  type Task,
} from '@quillmark/core';
import { describe, expect, it } from 'vitest';
import { filterBySearch } from './search';
import { computeViewContents, filterViewContents } from './viewContents';

const NOW = new Date(2025, 2, 12, 10);
const make = (fields: Partial<Task>) =>
  normalizeTask({ createdAt: '2025-03-01T10:00:00.000Z', ...fields });
const tasks = [
  make({ id: 'a', quadrant: 2, position: 1, due: '2025-03-13' }),
  make({ id: 'b', quadrant: 2, position: 0, recurrence: { frequency: 'daily', interval: 1 } }),
  make({ id: 'c', status: 'completed', completed: true, completedAt: '2025-03-10T10:00:00.000Z' }),
  make({ id: 'd', completed: true, completedAt: '2025-03-11T10:00:00.000Z' }),
  make({ id: 'e', matrixId: 'other', quadrant: 2 }),
  make({ id: 'f', status: 'archived', quadrant: 2 }),
];
const ids = (list: readonly Task[]) => list.map((task) => task.id);

describe('computeViewContents', () => {
  it('gives the task model selections of the matrix', () => {
    const contents = computeViewContents(tasks, 'general', NOW);
    expect(contents.quadrants.map(ids)).toEqual(
      [1, 2, 3, 4].map((q) => ids(activeTasksInQuadrant(tasks, q, 'general'))),
    );
    expect(ids(contents.quadrants[1])).toEqual(['b', 'a']);
    expect(ids(contents.due)).toEqual(ids(dueSoonTasks(tasks, NOW, 7, true, 'general')));
    expect(ids(contents.schedule)).toEqual(ids(recurringTasks(tasks, false, 'general')));
    expect(ids(contents.completed)).toEqual(ids(doneTasks(tasks, NOW, null, 'general')));
    expect(ids(contents.completed)).toEqual(['d', 'c']);
  });

  it('keeps the Done list while only open tasks change, and builds it again otherwise', () => {
    const first = computeViewContents(tasks, 'general', NOW).completed;
    const moved = tasks.map((task) => (task.id === 'a' ? { ...task, quadrant: 3 as const } : task));
    expect(computeViewContents(moved, 'general', NOW).completed).toBe(first);
    const reopened = tasks.map((task) =>
      task.id === 'd' ? { ...task, completed: false, status: 'active' } : task,
    );
    expect(ids(computeViewContents(reopened, 'general', NOW).completed)).toEqual(['c']);
    expect(computeViewContents(tasks, 'other', NOW).completed).toEqual([]);
  });

  it('makes the Done list only when it is read, once, with the time of the call', () => {
    const unread = [...tasks];
    const contents = computeViewContents(unread, 'general', NOW);
    unread.push(make({ id: 'g', completed: true, completedAt: '2025-03-12T09:00:00.000Z' }));
    expect(Object.keys(contents)).toContain('completed');
    expect(ids(contents.completed)).toEqual(['g', 'd', 'c']);
    expect(contents.completed).toBe(contents.completed);
  });

  it('filters each view when it is read, the same as filtering at once', () => {
    const all = computeViewContents(tasks, 'general', NOW);
    const shown = filterViewContents(all, 'a');
    expect(shown.quadrants.map(ids)).toEqual(
      all.quadrants.map((list) => ids(filterBySearch(list, 'a'))),
    );
    expect(shown.quadrants).toBe(shown.quadrants);
    expect(ids(shown.completed)).toEqual(ids(filterBySearch(all.completed, 'a')));
    expect(filterViewContents(all, '  ')).toBe(all);
  });
});
