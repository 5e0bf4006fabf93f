import type { ClockLike, Task, TaskAiDetails } from './types';
import { newTaskId } from './taskId';
import { nowIso } from './clock';
import { parseQuadrant } from './quadrant';
import { cleanTitle, matrixIdSlug, normalizePriority } from './values';
import { normalizeRecurrence } from './recurrence';
import { finiteOr, isPlainObject, textOf } from './text';

export const UNTITLED_TASK = 'Untitled Task';

export function defaultAiDetails(): TaskAiDetails {
  return {
    classified: false,
    confidence: 1,
    reason: '',
    provider: '',
    model: '',
    originalText: '',
    rewritten: false,
    userCorrected: false,
  };
}

const firstText = (...values: unknown[]): string => {
  for (const value of values) {
    const text = textOf(value);
    if (text !== '') return text;
  }
  return '';
};

/** Builds a complete task from any object; every field falls back to its default. */
export function normalizeTask(input: unknown, clock?: ClockLike): Task {
  const raw: Record<string, unknown> = isPlainObject(input) ? input : {};
  let nowText = '';
  const now = (): string => (nowText ||= nowIso(clock));
  const flag = Boolean(raw.completed);
  const status = textOf(raw.status) || (flag ? 'completed' : 'active');
  const title = cleanTitle(textOf(raw.title) !== '' ? raw.title : raw.text) || UNTITLED_TASK;
  const due = firstText(raw.due, raw.dueDate);
  const scheduledStart = textOf(raw.scheduledStart);
  const scheduledEnd = textOf(raw.scheduledEnd);
  const reminderAt = textOf(raw.reminderAt);
  const task: Task = {
    id: textOf(raw.id) || newTaskId(),
    title,
    matrixId: matrixIdSlug(firstText(raw.matrixId, raw.matrix_id)),
    quadrant: parseQuadrant(raw.quadrant),
    status,
    completed: status === 'completed' || flag,
    position: finiteOr(raw.position, 0),
    priority: normalizePriority(raw.priority),
    due,
    dueTime: textOf(raw.dueTime),
    scheduledStart,
    scheduledEnd,
    reminderEnabled: Boolean(raw.reminderEnabled),
    reminderAt,
    snoozedUntil: textOf(raw.snoozedUntil),
    lastNotifiedAt: textOf(raw.lastNotifiedAt),
    recurrence: normalizeRecurrence(raw.recurrence, {
      due,
      reminderAt,
      scheduledStart,
      scheduledEnd,
    }),
    recurrenceLastCompletedAt: textOf(raw.recurrenceLastCompletedAt),
    notes: textOf(raw.notes),
    tags: Array.isArray(raw.tags) ? [...raw.tags] : [],
    source: textOf(raw.source) || 'manual',
    ai: isPlainObject(raw.ai) ? (raw.ai as TaskAiDetails) : defaultAiDetails(),
    createdAt: textOf(raw.createdAt) || now(),
    updatedAt: textOf(raw.updatedAt) || now(),
    completedAt: textOf(raw.completedAt) || (flag ? now() : ''),
    path: textOf(raw.path),
    frontmatter: isPlainObject(raw.frontmatter) ? (raw.frontmatter as Task['frontmatter']) : {},
    frontmatterText: textOf(raw.frontmatterText),
    mtimeMs: finiteOr(raw.mtimeMs, 0),
  };
  return task;
}

/** The fields the Date & Reminder dialog saves when the schedule is cleared. */
export const clearedSchedule: Readonly<Partial<Task>> = Object.freeze({
  due: '',
  dueTime: '',
  reminderAt: '',
  snoozedUntil: '',
  lastNotifiedAt: '',
  reminderEnabled: false,
  recurrence: null,
});
