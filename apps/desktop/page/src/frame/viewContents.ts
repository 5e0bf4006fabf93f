import {
  activeTasksInQuadrant,
  doneTasks,
  dueSoonTasks,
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

// The four views of one matrix, by the task model's list rules.
export function computeViewContents(
  tasks: readonly Task[],
  matrixId: string,
  now: InstantLike,
): ViewContents {
  return {
    quadrants: [
      activeTasksInQuadrant(tasks, 1, matrixId),
      activeTasksInQuadrant(tasks, 2, matrixId),
      activeTasksInQuadrant(tasks, 3, matrixId),
      activeTasksInQuadrant(tasks, 4, matrixId),
    ],
    due: dueSoonTasks(tasks, now, 7, true, matrixId),
    schedule: recurringTasks(tasks, false, matrixId),
    completed: doneTasks(tasks, now, null, matrixId),
  };
}

export function filterViewContents(contents: ViewContents, query: string): ViewContents {
  if (normalizeSearchQuery(query) === '') return contents;
  return {
    quadrants: contents.quadrants.map((list) =>
      filterBySearch(list, query),
    ) as ViewContents['quadrants'],
    due: filterBySearch(contents.due, query),
    schedule: filterBySearch(contents.schedule, query),
    completed: filterBySearch(contents.completed, query),
  };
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
