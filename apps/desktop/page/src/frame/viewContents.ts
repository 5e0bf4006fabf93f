import {
  activeTasksInQuadrant,
  doneTasks,
  dueSoonTasks,
  isDoneTask,
  isOpenTask,
  matrixIdSlug,
  recurringTasks,
  type InstantLike,
  type MatrixProfile,
  type Task,
} from '@quillmark/core';
import { filterBySearch, normalizeSearchQuery } from './search';
import type { FrameView } from './frameViews';

export const QUADRANTS = [1, 2, 3, 4] as const;
export type QuadrantNumber = (typeof QUADRANTS)[number];

export interface ViewContents {
  quadrants: [Task[], Task[], Task[], Task[]];
  due: Task[];
  schedule: Task[];
  completed: Task[];
}

// The shown matrix: the setting's id when a shown profile has it, else the default matrix.
export function activeMatrixOf(
  activeMatrixId: unknown,
  profiles: readonly MatrixProfile[],
): string {
  const slug = matrixIdSlug(activeMatrixId);
  return profiles.some((profile) => profile.id === slug) ? slug : 'general';
}

// The Done list of the last call, kept while the completed tasks are the same objects: a change
// of an open task does not sort years of completed ones again.
let lastDone: { matrixId: string; closed: Task[]; list: Task[] } | null = null;

function doneList(tasks: readonly Task[], matrixId: string, now: InstantLike): Task[] {
  const closed = tasks.filter(isDoneTask);
  const last = lastDone;
  if (
    last &&
    last.matrixId === matrixId &&
    last.closed.length === closed.length &&
    last.closed.every((task, at) => task === closed[at])
  ) {
    return last.list;
  }
  const list = doneTasks(closed, now, null, matrixId);
  lastDone = { matrixId, closed, list };
  return list;
}

// The four views of one matrix, by the task model's list rules. The open tasks are picked once
// (the board, Due and Recurring hold only those).
export function computeViewContents(
  tasks: readonly Task[],
  matrixId: string,
  now: InstantLike,
): ViewContents {
  const open = tasks.filter(isOpenTask);
  let completed: Task[] | undefined;
  const lists: Omit<ViewContents, 'completed'> = {
    quadrants: [
      activeTasksInQuadrant(open, 1, matrixId),
      activeTasksInQuadrant(open, 2, matrixId),
      activeTasksInQuadrant(open, 3, matrixId),
      activeTasksInQuadrant(open, 4, matrixId),
    ],
    due: dueSoonTasks(open, now, 7, true, matrixId),
    schedule: recurringTasks(open, false, matrixId),
  };
  // The Done list is made when it is first read: a change on the board does not go through
  // years of completed tasks while the list is not shown.
  return Object.defineProperty(lists, 'completed', {
    enumerable: true,
    get: () => (completed ??= doneList(tasks, matrixId, now)),
  }) as ViewContents;
}

// Filtered by the query; each view's lists are filtered when first read, so a keystroke on the
// board does not go through years of completed tasks of the Done list.
export function filterViewContents(contents: ViewContents, query: string): ViewContents {
  if (normalizeSearchQuery(query) === '') return contents;
  const lazy = <T>(make: () => T) => {
    let value: T | undefined;
    return { enumerable: true, get: () => (value ??= make()) };
  };
  return Object.defineProperties({} as ViewContents, {
    quadrants: lazy(
      () =>
        contents.quadrants.map((list) => filterBySearch(list, query)) as ViewContents['quadrants'],
    ),
    due: lazy(() => filterBySearch(contents.due, query)),
    schedule: lazy(() => filterBySearch(contents.schedule, query)),
    completed: lazy(() => filterBySearch(contents.completed, query)),
  });
}

function countOf(contents: ViewContents, view: FrameView): number {
  if (view === 'matrix') return contents.quadrants.reduce((sum, list) => sum + list.length, 0);
  return contents[view].length;
}

// "{visible} of {total}" for the shown view; null while no query is active.
export function searchCounts(
  all: ViewContents,
  shown: ViewContents,
  view: FrameView,
  query: string,
): { visible: number; total: number } | null {
  if (normalizeSearchQuery(query) === '') return null;
  return { visible: countOf(shown, view), total: countOf(all, view) };
}
