import {
  isDateText,
  matrixIdSlug,
  recurrenceFromInput,
  tagsFromInput,
  textOf,
  type Task,
  type TaskAiDetails,
} from '@quillmark/core';
import type { TaskClassification, TaskInput } from './taskInput';

export type NewTaskFields = Pick<
  Task,
  | 'title'
  | 'matrixId'
  | 'source'
  | 'due'
  | 'dueTime'
  | 'scheduledStart'
  | 'scheduledEnd'
  | 'reminderEnabled'
  | 'reminderAt'
  | 'recurrence'
  | 'notes'
  | 'ai'
> & { quadrant: number; priority: string; tags: unknown[] };

const numberOf = (value: unknown): number =>
  value === null || value === undefined || value === '' ? Number.NaN : Number(value);

function firstOf(...values: unknown[]): string {
  for (const value of values) {
    const text = textOf(value).trim();
    if (text !== '') return text;
  }
  return '';
}

function aiDetails(
  input: TaskInput,
  classification: TaskClassification | null,
  source: string,
  title: string,
): TaskAiDetails {
  const ai = source === 'ai';
  const confidence = Number(classification?.confidence);
  return {
    classified: ai,
    confidence: classification ? (Number.isFinite(confidence) ? confidence : 1) : 1,
    reason: classification ? textOf(classification.reason) : '',
    provider: ai ? textOf(classification?.provider) : '',
    model: ai ? textOf(classification?.model) : '',
    originalText: firstOf(input.originalText, classification?.originalText) || title,
    rewritten: false,
    userCorrected: false,
  };
}

// The fields of a new task, or null when the input has no title.
export function taskFromInput(input: TaskInput, activeMatrixId: string): NewTaskFields | null {
  const title = textOf(input.title).trim() || textOf(input.text).trim();
  if (title === '') return null;
  const classification = input.classification ?? null;
  const quadrantNumber = numberOf(input.quadrant);
  const quadrant = Number.isNaN(quadrantNumber)
    ? numberOf(classification?.quadrant)
    : quadrantNumber;
  const source = textOf(input.source) || 'manual';
  const due = textOf(input.due);
  return {
    title,
    matrixId: matrixIdSlug(textOf(input.matrixId) || activeMatrixId),
    quadrant,
    priority: textOf(input.priority) || 'normal',
    source,
    due: isDateText(due) ? due : '',
    dueTime: textOf(input.dueTime),
    scheduledStart: textOf(input.scheduledStart),
    scheduledEnd: textOf(input.scheduledEnd),
    reminderEnabled: Boolean(input.reminderEnabled),
    reminderAt: textOf(input.reminderAt),
    recurrence: recurrenceFromInput(input.recurrence, input.recurrenceInterval),
    notes: textOf(input.notes).trim(),
    tags: tagsFromInput(input.tags),
    ai: aiDetails(input, classification, source, title),
  };
}
