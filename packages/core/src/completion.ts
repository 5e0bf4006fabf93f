import type { AnchorName, ClockLike, RecurrenceRule, Task } from './types';
import { nowIso, nowMs } from './clock';
import {
  addDaysToDate,
  addDaysToInstant,
  addMonthsToDate,
  addMonthsToInstant,
  localDate,
  parseInstant,
} from './dates';
import { normalizeRecurrence } from './recurrence';
import { textOf } from './text';

const MAX_STEPS = 1000;

/**
 * Completes a task. A repeating task rolls forward to its next occurrence after today
 * instead of closing. Throws when a daily or weekly task's due date is not a date.
 */
export function completeWithRecurrence<T extends Partial<Task>>(task: T, clock?: ClockLike): T {
  const now = nowMs(clock);
  const nowText = nowIso(now);
  const rule = normalizeRecurrence(task.recurrence, task);
  if (!rule) return { ...task, completed: true, status: 'completed', completedAt: nowText };

  const monthly = rule.frequency === 'monthly';
  const stepDays = rule.frequency === 'weekly' ? 7 * rule.interval : rule.interval;
  const anchors: RecurrenceRule['anchors'] = rule.anchors ?? {};
  const today = localDate(now);
  const base = textOf(task.due) ? textOf(task.due).slice(0, 10) : today;

  const dateAt = (k: number): string =>
    monthly
      ? addMonthsToDate(base, rule.interval * k, anchors.due)
      : addDaysToDate(base, stepDays * k);
  const instantAt = (value: unknown, k: number, name: AnchorName): string => {
    if (textOf(value) === '') return '';
    return monthly
      ? addMonthsToInstant(value, rule.interval * k, anchors[name])
      : addDaysToInstant(value, stepDays * k);
  };

  let k = 1;
  while (k < MAX_STEPS && !(dateAt(k) > today)) k += 1;
  const due = dateAt(k);

  let reminderAt = '';
  if (textOf(task.reminderAt) !== '') {
    let m = k;
    reminderAt = instantAt(task.reminderAt, m, 'reminderAt');
    const passed = (text: string): boolean => {
      const t = parseInstant(text);
      return t !== null && t.getTime() <= now;
    };
    while (m < MAX_STEPS && passed(reminderAt)) {
      m += 1;
      reminderAt = instantAt(task.reminderAt, m, 'reminderAt');
    }
  }

  return {
    ...task,
    completed: false,
    status: 'active',
    completedAt: '',
    due,
    scheduledStart: instantAt(task.scheduledStart, k, 'scheduledStart'),
    scheduledEnd: instantAt(task.scheduledEnd, k, 'scheduledEnd'),
    reminderAt,
    snoozedUntil: '',
    lastNotifiedAt: '',
    recurrenceLastCompletedAt: nowText,
    updatedAt: nowText,
    recurrence: rule,
  };
}
