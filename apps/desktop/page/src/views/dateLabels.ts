import { doneTime, isDateText, parseInstant, type Task } from '@quillmark/core';
import { currentLocale } from '../texts';

const TIME_PREFIX = /^(\d{2}):(\d{2})/;

function formatter(locale: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  try {
    return new Intl.DateTimeFormat(locale, options);
  } catch {
    return new Intl.DateTimeFormat('en-US', options);
  }
}

/** Local midnight of a YYYY-MM-DD text (its first ten characters); null when not a date. */
export function localMidnight(date: unknown): Date | null {
  const text = typeof date === 'string' ? date.slice(0, 10) : '';
  if (!isDateText(text)) return null;
  const [y, m, d] = text.split('-').map(Number);
  const result = new Date(2000, m - 1, d);
  result.setFullYear(y, m - 1, d);
  return result;
}

/** Whole calendar days from one date to another, so a daylight-saving day counts as one. */
export function daysBetween(from: Date, to: Date): number {
  return Math.round((to.getTime() - from.getTime()) / 86_400_000);
}

/** Short month name and two-digit day ("Mar 05"); a text that is no date comes back unchanged. */
export function shortDateLabel(date: string | Date, locale = currentLocale()): string {
  const value = date instanceof Date ? date : localMidnight(date);
  if (!value || Number.isNaN(value.getTime())) return String(date);
  return formatter(locale, { month: 'short', day: '2-digit' }).format(value);
}

export function weekdayLabel(date: Date, locale = currentLocale()): string {
  return formatter(locale, { weekday: 'short' }).format(date);
}

/** A HH:MM time on a date as the locale writes it; anything unreadable comes back unchanged. */
export function localTimeLabel(date: string, time: string, locale = currentLocale()): string {
  const match = TIME_PREFIX.exec(time ?? '');
  const day = localMidnight(date);
  if (!match || !day) return time ?? '';
  const hours = Number(match[1]);
  const minutes = Number(match[2]);
  if (hours > 23 || minutes > 59) return time;
  day.setHours(hours, minutes, 0, 0);
  if (Number.isNaN(day.getTime())) return time;
  return formatter(locale, { hour: 'numeric', minute: '2-digit' }).format(day);
}

/** Clock time of the completion (else the last update); empty when absent or unreadable. */
export function completedTimeLabel(task: Partial<Task>, locale = currentLocale()): string {
  const when = parseInstant(doneTime(task));
  if (!when) return '';
  return formatter(locale, { hour: '2-digit', minute: '2-digit' }).format(when);
}
