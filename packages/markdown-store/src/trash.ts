// The page's view of trash files and conflict copies, and where they go back to.
import type { ClockLike, Task } from '@quillmark/core';
import { parseTaskFile } from './taskFile';
import { canonicalTaskPath, samePath } from './layout';

export const NOT_A_TASK = 'This file is not a task.';

export interface TrashItem {
  name: string;
  content: string;
  deletedAt: string;
  task: Task | null;
  error: string;
}

export interface ConflictCopy {
  path: string;
  content: string;
  task: Task | null;
  live: Task | null;
  error: string;
  differences: string[];
}

export type RestoreTarget =
  { path: string; error?: undefined } | { error: string; path?: undefined };

const TRASH_NAME = /--deleted-(\d+)(?:-\d+)?\.md$/;

function utcStamp(digits: string): number {
  const [y, mo, d, h, mi, s] = [0, 4, 6, 8, 10, 12].map((at, i) =>
    Number(digits.slice(at, i === 0 ? 4 : at + 2)),
  );
  const date = new Date(Date.UTC(2000, mo - 1, d, h, mi, s));
  date.setUTCFullYear(y);
  const valid =
    date.getUTCFullYear() === y &&
    date.getUTCMonth() === mo - 1 &&
    date.getUTCDate() === d &&
    date.getUTCHours() === h &&
    date.getUTCMinutes() === mi &&
    date.getUTCSeconds() === s;
  return valid ? date.getTime() : NaN;
}

/** The deletion time in a trash file name, as an ISO instant; empty when there is none. */
export function trashTimeOf(name: string): string {
  const m = TRASH_NAME.exec(name);
  if (!m) return '';
  const digits = m[1];
  let ms: number;
  if (digits.length === 14) ms = utcStamp(digits);
  else if (digits.length >= 12) ms = Number(digits);
  else ms = Number(digits) * 1000;
  const date = new Date(ms);
  return Number.isNaN(date.getTime()) ? '' : date.toISOString();
}

const messageOf = (error: unknown): string =>
  (error instanceof Error ? error.message : '') || NOT_A_TASK;

export function trashItem(name: string, content: string, clock?: ClockLike): TrashItem {
  const item: TrashItem = { name, content, deletedAt: trashTimeOf(name), task: null, error: '' };
  try {
    item.task = parseTaskFile(content, '', clock);
  } catch (error) {
    item.error = messageOf(error);
  }
  return item;
}

const COMPARED_FIELDS = [
  'title',
  'quadrant',
  'completed',
  'due',
  'dueTime',
  'reminderAt',
  'priority',
  'tags',
  'matrixId',
  'notes',
] as const;

const comparable = (value: unknown): string =>
  value === undefined || value === null || value === '' ? '' : JSON.stringify(value);

export function conflictCopy(
  path: string,
  content: string,
  liveTasks: readonly Task[],
  clock?: ClockLike,
): ConflictCopy {
  const copy: ConflictCopy = { path, content, task: null, live: null, error: '', differences: [] };
  try {
    copy.task = parseTaskFile(content, path, clock);
  } catch (error) {
    copy.error = messageOf(error);
    return copy;
  }
  const task = copy.task;
  copy.live = liveTasks.find((live) => live.id === task.id) ?? null;
  if (copy.live) {
    const live = copy.live;
    copy.differences = COMPARED_FIELDS.filter(
      (field) => comparable(task[field]) !== comparable(live[field]),
    );
  }
  return copy;
}

/** Newest deletion first; equal times by name, descending. */
export function sortTrash<T extends Pick<TrashItem, 'name' | 'deletedAt'>>(
  items: readonly T[],
): T[] {
  const desc = (a: string, b: string): number => (a < b ? 1 : a > b ? -1 : 0);
  return [...items].sort((a, b) => desc(a.deletedAt, b.deletedAt) || desc(a.name, b.name));
}

/** Where a trash file or conflict copy goes back to, or why it cannot. */
export function restoreTarget(
  item: Pick<TrashItem, 'task' | 'error'>,
  liveTasks: readonly Partial<Task>[],
  clock?: ClockLike,
): RestoreTarget {
  const task = item.task;
  if (!task) return { error: item.error || NOT_A_TASK };
  if (liveTasks.some((live) => live.id === task.id)) {
    return { error: `\u201C${task.title}\u201D is already in your tasks.` };
  }
  const target = canonicalTaskPath(task, clock);
  if (liveTasks.some((live) => samePath(live.path, target))) {
    return { error: `Another task file is already where \u201C${task.title}\u201D goes back to.` };
  }
  return { path: target };
}
