import { completeWithRecurrence, isRecurrenceRule, nowIso, type Task } from '@quillmark/core';

export interface Completion<T> {
  /** The task as it is to be written: completed, or rolled forward to its next occurrence. */
  task: T;
  /** The new due date of a repeating task that stayed open, else the empty text. */
  nextDue: string;
}

/**
 * Completes a task. A repeating task rolls forward instead of closing. Throws (with the
 * unreadable text) when a daily or weekly task's due date is not a date.
 */
export function completeOrRollForward<T extends Partial<Task>>(
  task: T,
  now: Date | number = Date.now(),
): Completion<T> {
  if (!isRecurrenceRule(task.recurrence)) {
    const at = nowIso(now);
    return {
      task: { ...task, completed: true, status: 'completed', completedAt: at, updatedAt: at },
      nextDue: '',
    };
  }
  const rolled = completeWithRecurrence(task, now);
  const stayedOpen = rolled.completed !== true && rolled.status !== 'completed';
  return { task: rolled, nextDue: stayedOpen ? (rolled.due ?? '') : '' };
}
