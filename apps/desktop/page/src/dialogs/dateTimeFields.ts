import { parseInstantText } from '@quillmark/core';

const pad2 = (n: number) => String(n).padStart(2, '0');

/** A moment as the text of a local date-time field: YYYY-MM-DDTHH:MM. */
export function localDateTimeText(moment: Date): string {
  const year = String(moment.getFullYear()).padStart(4, '0');
  return (
    `${year}-${pad2(moment.getMonth() + 1)}-${pad2(moment.getDate())}` +
    `T${pad2(moment.getHours())}:${pad2(moment.getMinutes())}`
  );
}

/** A moment as the text of a time field: HH:MM. */
export function localTimeText(moment: Date): string {
  return `${pad2(moment.getHours())}:${pad2(moment.getMinutes())}`;
}

/** A stored instant as field text; an unreadable value keeps its first 16 characters. */
export function localDateTimeInput(value: string | null | undefined): string {
  const text = value ?? '';
  if (text === '') return '';
  const moment = parseInstantText(text);
  return moment ? localDateTimeText(moment) : text.slice(0, 16);
}

/** Field text as a UTC instant with milliseconds; empty for an empty or unreadable text. */
export function isoFromLocalInput(text: string | null | undefined): string {
  const value = (text ?? '').trim();
  if (value === '') return '';
  const moment = parseInstantText(value);
  return moment ? moment.toISOString() : '';
}
