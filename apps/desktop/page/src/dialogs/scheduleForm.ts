import {
  isDateText,
  isRecurrenceRule,
  localDate,
  normalizeRecurrence,
  parseInstantText,
  positiveInterval,
  type AnchorName,
  type RecurrenceFrequency,
  type RecurrenceRule,
  type Task,
} from '@quillmark/core';
import {
  isoFromLocalInput,
  localDateTimeInput,
  localDateTimeText,
  localTimeText,
} from './dateTimeFields';

export type ScheduleFrequency = '' | RecurrenceFrequency;

/** The working state of the Date & Reminder dialog. */
export interface ScheduleForm {
  dueEnabled: boolean;
  due: string;
  dueTimeEnabled: boolean;
  dueTime: string;
  reminderEnabled: boolean;
  reminderAt: string;
  reminderFollowsDue: boolean;
  reminderTouched: boolean;
  recurrence: ScheduleFrequency;
  recurrenceInterval: string;
}

/** What the dialog hands to the frame on Save and on Clear. */
export type ScheduleFields = Pick<
  Task,
  'due' | 'dueTime' | 'reminderEnabled' | 'reminderAt' | 'snoozedUntil' | 'lastNotifiedAt'
> & { recurrence: RecurrenceRule | null };

export type ScheduleTask = Pick<
  Task,
  | 'due'
  | 'dueTime'
  | 'reminderEnabled'
  | 'reminderAt'
  | 'scheduledStart'
  | 'snoozedUntil'
  | 'lastNotifiedAt'
  | 'recurrence'
>;

export type DueEdit = Partial<
  Pick<ScheduleForm, 'dueEnabled' | 'due' | 'dueTimeEnabled' | 'dueTime'>
>;
export type ReminderEdit = Partial<Pick<ScheduleForm, 'reminderEnabled' | 'reminderAt'>>;

export const MAX_INTERVAL = 99;
const TIME_TEXT = /^([01]\d|2[0-3]):[0-5]\d(:[0-5]\d(\.\d+)?)?$/;

/** The interval as saved: a whole number 1..99; anything else is 1. */
export function limitedInterval(value: unknown): number {
  const text = typeof value === 'string' ? value.trim() : value;
  return Math.min(MAX_INTERVAL, positiveInterval(text));
}

export function initialScheduleForm(task: ScheduleTask, now: Date): ScheduleForm {
  const ownReminder = localDateTimeInput(task.reminderAt);
  const follows =
    task.reminderEnabled &&
    task.due !== '' &&
    task.dueTime !== '' &&
    ownReminder === `${task.due}T${task.dueTime.slice(0, 5)}`;
  const rule = isRecurrenceRule(task.recurrence) ? task.recurrence : null;
  return {
    dueEnabled: task.due !== '',
    due: task.due || localDate(now),
    dueTimeEnabled: task.dueTime !== '',
    dueTime: task.dueTime || localTimeText(now),
    reminderEnabled: task.reminderEnabled,
    reminderAt: ownReminder || localDateTimeInput(task.scheduledStart) || localDateTimeText(now),
    reminderFollowsDue: follows,
    reminderTouched: task.reminderEnabled && !follows,
    recurrence: rule ? (rule.frequency.toLowerCase() as RecurrenceFrequency) : '',
    recurrenceInterval: String(limitedInterval(rule?.interval)),
  };
}

/** The due date and time as one local date-time text, when both are ticked and filled. */
export function dueMoment(form: ScheduleForm): string {
  if (!form.dueEnabled || !form.dueTimeEnabled || form.due === '' || form.dueTime === '') return '';
  return `${form.due}T${form.dueTime.slice(0, 5)}`;
}

/** One rule for every edit of the due part; the reminder follows the due moment when it should. */
export function editDue(form: ScheduleForm, edit: DueEdit): ScheduleForm {
  const next = { ...form, ...edit };
  if (edit.due !== undefined) next.dueEnabled = true;
  if (edit.dueTime !== undefined || edit.dueTimeEnabled === true) {
    next.dueTimeEnabled = true;
    next.dueEnabled = true;
  }
  const moment = dueMoment(next);
  if (moment !== '') {
    if (next.reminderFollowsDue || (!next.reminderEnabled && !next.reminderTouched)) {
      next.reminderEnabled = true;
      next.reminderAt = moment;
      next.reminderFollowsDue = true;
    }
  } else if (next.reminderFollowsDue) {
    next.reminderEnabled = false;
    next.reminderFollowsDue = false;
  }
  return next;
}

export function setRemindAtDue(form: ScheduleForm, on: boolean): ScheduleForm {
  if (!on) return { ...form, reminderFollowsDue: false, reminderTouched: true };
  return {
    ...form,
    reminderEnabled: true,
    reminderAt: dueMoment(form) || form.reminderAt,
    reminderFollowsDue: true,
    reminderTouched: true,
  };
}

export function editReminder(form: ScheduleForm, edit: ReminderEdit): ScheduleForm {
  const next = { ...form, ...edit, reminderTouched: true, reminderFollowsDue: false };
  if (edit.reminderAt !== undefined) next.reminderEnabled = true;
  return next;
}

export interface ScheduleProblems {
  due: boolean;
  dueTime: boolean;
}

/** Ticked fields whose text is not a real date or time; saving them would store garbage. */
export function scheduleProblems(form: ScheduleForm): ScheduleProblems {
  return {
    due: form.dueEnabled && !isDateText(form.due),
    dueTime: form.dueTimeEnabled && !TIME_TEXT.test(form.dueTime),
  };
}

function sameInstant(a: string, b: string): boolean {
  if (a === '' || b === '') return a === b;
  const left = parseInstantText(a);
  const right = parseInstantText(b);
  return left && right ? left.getTime() === right.getTime() : a === b;
}

function repeatRule(
  form: ScheduleForm,
  task: ScheduleTask,
  due: string,
  reminderAt: string,
): RecurrenceRule | null {
  if (form.recurrence === '') return null;
  const old = isRecurrenceRule(task.recurrence) ? task.recurrence : null;
  const base: Record<string, unknown> = { ...old };
  // Day-of-month anchors of dates left as they were stay, so month ends do not drift.
  const kept: Partial<Record<AnchorName, number>> = {};
  if (old?.anchors && old.frequency.toLowerCase() === form.recurrence) {
    const unchanged: Record<AnchorName, boolean> = {
      due: due === task.due,
      reminderAt: sameInstant(reminderAt, task.reminderAt),
      scheduledStart: true,
      scheduledEnd: true,
    };
    for (const [name, day] of Object.entries(old.anchors) as [AnchorName, number][]) {
      if (unchanged[name]) kept[name] = day;
    }
  }
  delete base.anchors;
  if (Object.keys(kept).length > 0) base.anchors = kept;
  return normalizeRecurrence(
    { ...base, frequency: form.recurrence, interval: limitedInterval(form.recurrenceInterval) },
    { due, reminderAt },
  );
}

/** The fields saved into the task. */
export function scheduleFields(form: ScheduleForm, task: ScheduleTask): ScheduleFields {
  const due = form.dueEnabled ? form.due : '';
  const dueTime = form.dueTimeEnabled ? form.dueTime.slice(0, 5) : '';
  const reminderAt = form.reminderEnabled ? isoFromLocalInput(form.reminderAt) : '';
  const reminderChanged =
    form.reminderEnabled !== task.reminderEnabled ||
    !sameInstant(reminderAt, task.reminderAt ?? '');
  return {
    due,
    dueTime,
    reminderEnabled: form.reminderEnabled,
    reminderAt,
    snoozedUntil: reminderChanged ? '' : (task.snoozedUntil ?? ''),
    lastNotifiedAt: reminderChanged ? '' : (task.lastNotifiedAt ?? ''),
    recurrence: repeatRule(form, task, due, reminderAt),
  };
}
