// The rows of the review dialog: what the user may change and what is added.
import { textOf } from '@quillmark/core';
import type { AiDraftItem } from '../aiDraft';
import { localInstant } from '../calendar';
import type { AiQuadrant } from '../normalizeClassification';

export interface ReviewRow extends Omit<AiDraftItem, 'quadrant'> {
  reviewId: string;
  quadrant: AiQuadrant | null;
  due: string;
  dueTime: string;
  reminderEnabled: boolean;
  reminderAt: string;
}

const asQuadrant = (value: unknown): AiQuadrant | null =>
  value === 1 || value === 2 || value === 3 || value === 4 ? value : null;

/** A reminder only while it is wanted and both date and time are set. */
export function withReminder(row: ReviewRow): ReviewRow {
  const at =
    row.reminderEnabled && row.due && row.dueTime ? localInstant(row.due, row.dueTime) : '';
  return { ...row, reminderEnabled: at !== '', reminderAt: at };
}

export function reviewRowsOf(items: readonly unknown[]): ReviewRow[] {
  const rows: ReviewRow[] = [];
  items.forEach((value, index) => {
    if (typeof value !== 'object' || value === null) return;
    const item = value as AiDraftItem;
    const title = textOf(item.title).trim();
    if (title === '') return;
    const key = item.sourceId ? String(item.sourceId) : String(index + 1);
    rows.push(
      withReminder({
        ...item,
        reviewId: `${key}-${index}`,
        title,
        quadrant: asQuadrant(item.quadrant),
        due: textOf(item.due),
        dueTime: textOf(item.dueTime),
        reminderEnabled: item.reminderEnabled === true && textOf(item.reminderAt) !== '',
        reminderAt: textOf(item.reminderAt),
      }),
    );
  });
  return rows;
}

export const keptRows = (rows: readonly ReviewRow[]) =>
  rows.filter((row) => row.title.trim() !== '');

/** The kept rows as the items that are added. */
export function confirmedItems(rows: readonly ReviewRow[]): AiDraftItem[] {
  return keptRows(rows).map(({ reviewId: _id, ...row }) => {
    const due = row.due || '';
    const reminderEnabled = row.reminderAt !== '' && row.reminderEnabled;
    return {
      ...row,
      title: row.title.trim(),
      quadrant: row.quadrant,
      due,
      dueTime: due ? row.dueTime : '',
      reminderEnabled,
      reminderAt: reminderEnabled ? row.reminderAt : '',
    };
  });
}
