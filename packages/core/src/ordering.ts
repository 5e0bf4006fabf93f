import type { Quadrant, Task } from './types';
import { parseQuadrant } from './quadrant';
import { matrixIdSlug } from './values';
import { finiteOr, textOf } from './text';

type TaskLike = Pick<Task, 'id' | 'quadrant' | 'position' | 'status' | 'completed' | 'matrixId'> &
  Partial<Task>;

const positionOf = (task: Partial<Task>): number => finiteOr(task.position, 0);

/** Ordered by position, then by creation text; full ties keep their order. */
export function sortByPosition<T extends Partial<Task>>(tasks: readonly T[]): T[] {
  return [...tasks].sort((a, b) => {
    const byPosition = positionOf(a) - positionOf(b);
    if (byPosition !== 0) return byPosition;
    const ca = textOf(a.createdAt);
    const cb = textOf(b.createdAt);
    return ca < cb ? -1 : ca > cb ? 1 : 0;
  });
}

export function tasksInMatrix<T extends Partial<Task>>(
  tasks: readonly T[],
  matrixId: unknown = 'general',
): T[] {
  const slug = matrixIdSlug(matrixId);
  return tasks.filter((task) => matrixIdSlug(task.matrixId) === slug);
}

/** Whether any task belongs to the matrix; stops at the first one. */
export function hasTaskInMatrix(tasks: readonly Partial<Task>[], matrixId: unknown = 'general') {
  const slug = matrixIdSlug(matrixId);
  return tasks.some((task) => matrixIdSlug(task.matrixId) === slug);
}

export const isOpenTask = (task: Partial<Task>): boolean =>
  task.status === 'active' && !task.completed;

/** Open tasks of one quadrant (all when absent) and matrix (all when absent), in order. */
export function activeTasksInQuadrant<T extends Partial<Task>>(
  tasks: readonly T[],
  quadrant?: unknown,
  matrixId?: unknown,
): T[] {
  const inMatrix =
    matrixId === undefined || matrixId === null ? tasks : tasksInMatrix(tasks, matrixId);
  const wanted = quadrant === undefined || quadrant === null ? null : parseQuadrant(quadrant);
  return sortByPosition(
    inMatrix.filter(
      (task) => isOpenTask(task) && (wanted === null || parseQuadrant(task.quadrant) === wanted),
    ),
  );
}

export function nextPosition(
  tasks: readonly Partial<Task>[],
  quadrant: unknown,
  matrixId: unknown = 'general',
): number {
  let largest = -Infinity;
  for (const task of activeTasksInQuadrant(tasks, quadrant, matrixId)) {
    if (typeof task.position === 'number' && Number.isFinite(task.position)) {
      largest = Math.max(largest, task.position);
    }
  }
  return largest === -Infinity ? 0 : largest + 1;
}

export interface MoveRequest {
  taskId: string;
  matrixId?: string;
  destinationQuadrant: unknown;
  destinationIndex?: number;
  updatedAt?: string;
}

export interface MoveResult<T> {
  tasks: T[];
  changedTasks: T[];
  noOp: boolean;
}

/**
 * Moves one open task within or between quadrants and renumbers the lists it touches. The
 * changed tasks list the moved one first, then the renumbered ones in list order.
 */
export function moveTask<T extends TaskLike>(
  tasks: readonly T[],
  request: MoveRequest,
): MoveResult<T> {
  const matrix = matrixIdSlug(request.matrixId);
  const moving = tasks.find(
    (task) =>
      task.id === request.taskId && isOpenTask(task) && matrixIdSlug(task.matrixId) === matrix,
  );
  const unchanged: MoveResult<T> = { tasks: [...tasks], changedTasks: [], noOp: true };
  if (!moving) return unchanged;

  const source = parseQuadrant(moving.quadrant);
  const destination = parseQuadrant(request.destinationQuadrant);
  const sourceList = activeTasksInQuadrant(tasks, source, matrix);
  const destinationList = (
    source === destination ? sourceList : activeTasksInQuadrant(tasks, destination, matrix)
  ).filter((task) => task !== moving);
  const wanted = request.destinationIndex;
  const index = Math.min(
    Math.max(Number.isInteger(wanted) ? (wanted as number) : destinationList.length, 0),
    destinationList.length,
  );
  const newOrder = [...destinationList];
  newOrder.splice(index, 0, moving);

  if (
    source === destination &&
    newOrder.length === sourceList.length &&
    newOrder.every((task, i) => task.id === sourceList[i].id)
  ) {
    return unchanged;
  }

  const places = new Map<T, { quadrant: Quadrant; position: number }>();
  if (source !== destination) {
    sourceList
      .filter((task) => task !== moving)
      .forEach((task, i) => places.set(task, { quadrant: source, position: i }));
  }
  newOrder.forEach((task, i) => places.set(task, { quadrant: destination, position: i }));

  const changedTasks: T[] = [];
  const result = tasks.map((task) => {
    const place = places.get(task);
    if (!place) return task;
    const samePlace =
      parseQuadrant(task.quadrant) === place.quadrant && Number(task.position) === place.position;
    if (samePlace) return task;
    const copy = { ...task, quadrant: place.quadrant, position: place.position };
    if (request.updatedAt) copy.updatedAt = request.updatedAt;
    if (task === moving) changedTasks.unshift(copy);
    else changedTasks.push(copy);
    return copy;
  });
  return { tasks: result, changedTasks, noOp: false };
}

export type MoveDirection = 'up' | 'down' | 'left' | 'right';

const COLUMN_MOVES: Record<string, Partial<Record<Quadrant, Quadrant>>> = {
  left: { 2: 1, 4: 3 },
  right: { 1: 2, 3: 4 },
};
const ROW_MOVES: Record<string, Partial<Record<Quadrant, Quadrant>>> = {
  up: { 3: 1, 4: 2 },
  down: { 1: 3, 2: 4 },
};

export interface KeyboardMoveOptions {
  matrixId?: string;
  shiftKey?: boolean;
}

export interface KeyboardMoveTarget {
  destinationQuadrant: Quadrant;
  destinationIndex: number;
}

export function keyboardMoveTarget(
  tasks: readonly Partial<Task>[],
  taskId: string,
  direction: string,
  options: KeyboardMoveOptions = {},
): KeyboardMoveTarget | null {
  const { matrixId, shiftKey = false } = options;
  const task = tasks.find((t) => t.id === taskId);
  if (!task || !isOpenTask(task)) return null;
  if (matrixId !== undefined && matrixIdSlug(task.matrixId) !== matrixIdSlug(matrixId)) return null;
  const quadrant = parseQuadrant(task.quadrant);
  const list = activeTasksInQuadrant(tasks, quadrant, matrixId);
  const r = list.indexOf(task);
  if (r < 0) return null;

  if ((direction === 'up' || direction === 'down') && !shiftKey) {
    const index = Math.min(Math.max(direction === 'up' ? r - 1 : r + 1, 0), list.length - 1);
    return index === r ? null : { destinationQuadrant: quadrant, destinationIndex: index };
  }
  const moves = direction === 'left' || direction === 'right' ? COLUMN_MOVES : ROW_MOVES;
  const destination = moves[direction]?.[quadrant];
  if (!destination) return null;
  const destinationLength = activeTasksInQuadrant(tasks, destination, matrixId).length;
  return { destinationQuadrant: destination, destinationIndex: Math.min(r, destinationLength) };
}
