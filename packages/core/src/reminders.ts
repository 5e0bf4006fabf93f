import type { InstantLike, ReminderSummary, Task } from './types';
import { parseInstant } from './dates';
import { isOpenTask, sortByPosition } from './ordering';
import { textOf } from './text';

const msOf = (now: InstantLike): number =>
  now instanceof Date
    ? now.getTime()
    : typeof now === 'number'
      ? now
      : (parseInstant(now)?.getTime() ?? NaN);

/** The moment a reminder aims at: the snooze when set, else the reminder time. */
function reminderTarget(task: Partial<Task>): Date | null {
  return parseInstant(task.snoozedUntil) ?? parseInstant(task.reminderAt);
}

function notYetNotified(task: Partial<Task>, target: Date): boolean {
  const notified = parseInstant(task.lastNotifiedAt);
  return notified === null || notified.getTime() < target.getTime();
}

const isCandidate = (task: Partial<Task>): boolean =>
  isOpenTask(task) && task.reminderEnabled === true;

export function dueReminders<T extends Partial<Task>>(
  tasks: readonly T[],
  now: InstantLike,
): (T & { reminderTargetAt: string })[] {
  const nowMs = msOf(now);
  const due: (T & { reminderTargetAt: string })[] = [];
  for (const task of tasks) {
    if (!isCandidate(task)) continue;
    const target = reminderTarget(task);
    if (!target || target.getTime() > nowMs || !notYetNotified(task, target)) continue;
    due.push({ ...task, reminderTargetAt: target.toISOString() });
  }
  return sortByPosition(due);
}

export function summarizeReminders(
  tasks: readonly Partial<Task>[],
  now: InstantLike,
): ReminderSummary {
  const nowMs = msOf(now);
  const summary: ReminderSummary = {
    activeReminderCount: 0,
    overdueReminderCount: 0,
    nextReminderAt: '',
    nextReminderTitle: '',
  };
  let next: Date | null = null;
  for (const task of tasks) {
    if (!isCandidate(task)) continue;
    const target = reminderTarget(task);
    if (!target) continue;
    summary.activeReminderCount += 1;
    if (!notYetNotified(task, target)) continue;
    if (target.getTime() <= nowMs) summary.overdueReminderCount += 1;
    if (next === null || target.getTime() < next.getTime()) {
      next = target;
      summary.nextReminderAt = target.toISOString();
      summary.nextReminderTitle = textOf(task.title) || 'Task reminder';
    }
  }
  return summary;
}
