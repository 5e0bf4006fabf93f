import { describe, expect, it } from 'vitest';
import {
  activeTasksInQuadrant,
  hasTaskInMatrix,
  keyboardMoveTarget,
  moveTask,
  nextPosition,
  sortByPosition,
} from './index';
import { makeTask } from './testTasks';

const board = () => [
  makeTask({ id: 'a', quadrant: 1, position: 0 }),
  makeTask({ id: 'b', quadrant: 1, position: 1 }),
  makeTask({ id: 'c', quadrant: 1, position: 2 }),
  makeTask({ id: 'd', quadrant: 2, position: 0 }),
  makeTask({ id: 'e', quadrant: 2, position: 1 }),
  makeTask({ id: 'x', quadrant: 1, position: 0, completed: true }),
  makeTask({ id: 'o', quadrant: 1, position: 5, matrixId: 'other' }),
];

const ids = (tasks: { id: string }[]) => tasks.map((t) => t.id);

describe('order', () => {
  it('sorts by position, then creation, stably', () => {
    const tasks = [
      makeTask({ id: '1', position: 2 }),
      makeTask({ id: '2', createdAt: '2024-02-01' }),
      makeTask({ id: '3', createdAt: '2024-01-01' }),
      makeTask({ id: '4', createdAt: '2024-01-01' }),
    ];
    expect(ids(sortByPosition(tasks))).toEqual(['3', '4', '2', '1']);
  });

  it('lists open tasks of one quadrant and matrix', () => {
    expect(ids(activeTasksInQuadrant(board(), 1, 'general'))).toEqual(['a', 'b', 'c']);
    expect(ids(activeTasksInQuadrant(board(), 'Q1'))).toEqual(['a', 'b', 'c', 'o']);
    expect(nextPosition(board(), 1)).toBe(3);
    expect(nextPosition(board(), 3)).toBe(0);
  });

  it('tells whether a matrix holds any task, open or done', () => {
    const done = [makeTask({ id: 'x', completed: true, matrixId: 'Old Work' })];
    const cases: [unknown, boolean][] = [
      ['general', true],
      [undefined, true],
      ['other', true],
      ['old-work', false],
      ['none', false],
    ];
    for (const [matrix, holds] of cases) expect(hasTaskInMatrix(board(), matrix)).toBe(holds);
    expect(hasTaskInMatrix(done, 'Old Work')).toBe(true);
    expect(hasTaskInMatrix([], 'general')).toBe(false);
  });
});

describe('moveTask', () => {
  it('is a no-op for a move to the same place', () => {
    const result = moveTask(board(), { taskId: 'b', destinationQuadrant: 1, destinationIndex: 1 });
    expect(result.noOp).toBe(true);
    expect(result.changedTasks).toEqual([]);
  });

  it('ignores unknown, closed and foreign-matrix tasks', () => {
    for (const taskId of ['zz', 'x', 'o']) {
      expect(moveTask(board(), { taskId, destinationQuadrant: 2 }).noOp).toBe(true);
    }
  });

  it('renumbers the destination and writes only the tasks that moved', () => {
    const result = moveTask(board(), {
      taskId: 'c',
      destinationQuadrant: 2,
      destinationIndex: 0,
      updatedAt: 'T',
    });
    expect(result.noOp).toBe(false);
    expect(result.changedTasks.map((t) => [t.id, t.quadrant, t.position, t.updatedAt])).toEqual([
      ['c', 2, 0, 'T'],
      ['d', 2, 1, 'T'],
      ['e', 2, 2, 'T'],
    ]);
    expect(ids(activeTasksInQuadrant(result.tasks, 2, 'general'))).toEqual(['c', 'd', 'e']);
  });

  it('closes the gap in the source quadrant and clamps the index', () => {
    const result = moveTask(board(), { taskId: 'a', destinationQuadrant: 2, destinationIndex: 99 });
    expect(result.changedTasks.map((t) => [t.id, t.quadrant, t.position])).toEqual([
      ['a', 2, 2],
      ['b', 1, 0],
      ['c', 1, 1],
    ]);
  });

  it('reorders within a quadrant', () => {
    const result = moveTask(board(), { taskId: 'c', destinationQuadrant: 1, destinationIndex: 0 });
    expect(ids(activeTasksInQuadrant(result.tasks, 1, 'general'))).toEqual(['c', 'a', 'b']);
    // The moved task first: the others are saved only once it is.
    expect(ids(result.changedTasks)).toEqual(['c', 'a', 'b']);
  });
});

describe('keyboardMoveTarget', () => {
  const opts = { matrixId: 'general' };
  it.each([
    ['b', 'up', false, { destinationQuadrant: 1, destinationIndex: 0 }],
    ['a', 'up', false, null],
    ['c', 'down', false, null],
    ['a', 'right', false, { destinationQuadrant: 2, destinationIndex: 0 }],
    ['d', 'right', false, null],
    ['e', 'left', false, { destinationQuadrant: 1, destinationIndex: 1 }],
    ['d', 'down', true, { destinationQuadrant: 4, destinationIndex: 0 }],
    ['a', 'up', true, null],
    ['x', 'down', false, null],
  ])('%s %s (shift %s)', (taskId, direction, shiftKey, target) => {
    expect(keyboardMoveTarget(board(), taskId, direction, { ...opts, shiftKey })).toEqual(target);
  });

  it('keeps the index, or the end of a shorter destination', () => {
    const tasks = [
      ...[0, 1, 2, 3].map((i) => makeTask({ id: `q1-${i}`, quadrant: 1, position: i })),
      makeTask({ id: 'q3', quadrant: 3 }),
    ];
    expect(keyboardMoveTarget(tasks, 'q1-3', 'down', { shiftKey: true })).toEqual({
      destinationQuadrant: 3,
      destinationIndex: 1,
    });
  });
});
