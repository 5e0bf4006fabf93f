import { isPlainObject, textOf, type Task } from '@quillmark/core';

/** The exported columns, in file order; also the JSON keys of a task. */
export const exportColumns = [
  'id',
  'title',
  'quadrant',
  'quadrant_name',
  'matrix',
  'status',
  'due',
  'due_time',
  'reminder_at',
  'recurrence',
  'priority',
  'tags',
  'notes',
  'created_at',
  'updated_at',
  'completed_at',
] as const;

export type ExportColumn = (typeof exportColumns)[number];

export interface ExportRow {
  id: string;
  title: string;
  quadrant: number;
  quadrant_name: string;
  matrix: string;
  status: string;
  due: string;
  due_time: string;
  reminder_at: string;
  recurrence: string;
  priority: string;
  tags: string[];
  notes: string;
  created_at: string;
  updated_at: string;
  completed_at: string;
}

/** Fixed English names; exports are read by other programs, so they are not translated. */
export const exportQuadrantNames: Readonly<Record<number, string>> = Object.freeze({
  1: 'Do First',
  2: 'Schedule',
  3: 'Delegate',
  4: 'Eliminate',
});

/** "weekly", or "every 2 weekly" for an interval above one; empty without a rule. */
export function exportRecurrenceText(rule: unknown): string {
  if (!isPlainObject(rule)) return '';
  const frequency = textOf(rule.frequency);
  if (frequency === '') return '';
  const interval = Number(rule.interval);
  const n = Number.isFinite(interval) && interval !== 0 ? interval : 1;
  return n === 1 ? frequency : `every ${n} ${frequency}`;
}

function quadrantNumber(value: unknown): number {
  return typeof value === 'number' ? value : Number(textOf(value));
}

export function toExportRow(
  task: Partial<Task>,
  matrixNames: ReadonlyMap<string, string>,
): ExportRow {
  const quadrant = quadrantNumber(task.quadrant);
  const matrixId = textOf(task.matrixId);
  return {
    id: textOf(task.id),
    title: textOf(task.title),
    quadrant,
    quadrant_name: exportQuadrantNames[quadrant] ?? '',
    matrix: matrixNames.get(matrixId) ?? matrixId,
    status: task.completed === true ? 'completed' : textOf(task.status) || 'active',
    due: textOf(task.due),
    due_time: textOf(task.dueTime),
    reminder_at: task.reminderEnabled === true ? textOf(task.reminderAt) : '',
    recurrence: exportRecurrenceText(task.recurrence),
    priority: textOf(task.priority) || 'normal',
    tags: Array.isArray(task.tags) ? task.tags.map(textOf) : [],
    notes: textOf(task.notes),
    created_at: textOf(task.createdAt),
    updated_at: textOf(task.updatedAt),
    completed_at: textOf(task.completedAt),
  };
}

/** Profile id to stored name; a later profile with the same id wins. */
export function matrixNameMap(
  profiles: readonly { id: string; name: string }[],
): Map<string, string> {
  return new Map(profiles.map((profile) => [profile.id, profile.name]));
}
