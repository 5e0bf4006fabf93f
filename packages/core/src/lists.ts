import type { DueBucket, InstantLike, Task } from './types';
import { addDaysToDate, localDate, parseInstant } from './dates';
import { isRecurrenceRule, recurrenceLabel } from './recurrence';
import { isOpenTask, sortByPosition, tasksInMatrix } from './ordering';
import { textOf } from './text';

const inMatrix = <T extends Partial<Task>>(tasks: readonly T[], matrixId: unknown): T[] =>
  matrixId === undefined || matrixId === null ? [...tasks] : tasksInMatrix(tasks, matrixId);

const msOf = (now: InstantLike): number =>
  now instanceof Date
    ? now.getTime()
    : typeof now === 'number'
      ? now
      : (parseInstant(now)?.getTime() ?? NaN);

/** Whether a task is done: flagged completed or in the completed status. */
export function isDoneTask(task: Partial<Task>): boolean {
  return Boolean(task.completed) || task.status === 'completed';
}

export function doneTime(task: Partial<Task>): string {
  return textOf(task.completedAt) || textOf(task.updatedAt);
}

/** Completed tasks, newest first; with a number of days only those done inside that window. */
export function doneTasks<T extends Partial<Task>>(
  tasks: readonly T[],
  now: InstantLike,
  days: number | null = 7,
  matrixId?: string,
): T[] {
  let windowStart = -Infinity;
  if (typeof days === 'number' && Number.isFinite(days)) {
    const start = new Date(msOf(now));
    start.setDate(start.getDate() - Math.max(0, days));
    windowStart = start.getTime();
  }
  const timeOf = (task: T): number => parseInstant(doneTime(task))?.getTime() ?? NaN;
  const done = inMatrix(tasks, matrixId).filter((task) => {
    if (!isDoneTask(task) || doneTime(task) === '') return false;
    if (windowStart === -Infinity) return true;
    const t = timeOf(task);
    return !Number.isNaN(t) && t >= windowStart;
  });
  // Each task's time is read once, not at every comparison of the sort.
  const keys = new Map<T, number>();
  for (const task of done) {
    const t = timeOf(task);
    keys.set(task, Number.isNaN(t) ? -Infinity : t);
  }
  return sortByPosition(done).sort((a, b) => {
    const ka = keys.get(a) as number;
    const kb = keys.get(b) as number;
    return ka === kb ? 0 : kb > ka ? 1 : -1;
  });
}

export function dueBucketOf(due: unknown, today: string): DueBucket {
  const day = textOf(due).slice(0, 10);
  if (day < today) return 'overdue';
  if (day === today) return 'today';
  if (day === addDaysToDate(today, 1)) return 'tomorrow';
  return 'next_7_days';
}

export function dueSoonTasks<T extends Partial<Task>>(
  tasks: readonly T[],
  now: InstantLike,
  days = 7,
  includeOverdue = true,
  matrixId?: string,
): (T & { dueBucket: DueBucket })[] {
  const today = localDate(now);
  const last = addDaysToDate(today, Math.max(0, days));
  const due = inMatrix(tasks, matrixId).filter((task) => {
    if (!isOpenTask(task) || textOf(task.due) === '') return false;
    const day = textOf(task.due).slice(0, 10);
    if (day < today) return includeOverdue;
    return day <= last;
  });
  return sortByPosition(due).map((task) => ({ ...task, dueBucket: dueBucketOf(task.due, today) }));
}

export function recurringTasks<T extends Partial<Task>>(
  tasks: readonly T[],
  includeClosed = false,
  matrixId?: string,
): (T & { recurrenceBucket: string })[] {
  const repeating = inMatrix(tasks, matrixId).filter(
    (task) => isRecurrenceRule(task.recurrence) && (includeClosed || isOpenTask(task)),
  );
  return sortByPosition(repeating).map((task) => ({
    ...task,
    recurrenceBucket: recurrenceLabel(task.recurrence),
  }));
}
