// Calendar arithmetic on YYYY-MM-DD keys. Keys are local dates; the arithmetic runs in UTC so
// a daylight-saving change never shifts a day.
import { addDaysToDate, isDateText, localDate, parseInstantText } from '@quillmark/core';

const pad2 = (n: number): string => String(n).padStart(2, '0');

/** A real calendar date as its key, else the empty text. */
export function dateKey(year: number, month: number, day: number): string {
  const key = `${String(year).padStart(4, '0')}-${pad2(month)}-${pad2(day)}`;
  return isDateText(key) ? key : '';
}

export interface DateParts {
  year: number;
  month: number;
  day: number;
}

// The key read last and its parts and weekday: most texts of a capture ask about today.
let lastKey = '';
let lastParts: Readonly<DateParts> = { year: NaN, month: NaN, day: NaN };
let lastWeekday = -1;

export function partsOf(key: string): Readonly<DateParts> {
  if (key !== lastKey) {
    lastKey = key;
    lastParts = {
      year: Number(key.slice(0, 4)),
      month: Number(key.slice(5, 7)),
      day: Number(key.slice(8, 10)),
    };
    lastWeekday = -1;
  }
  return lastParts;
}

// Sums worked out before: the same few (today plus a day or a week) come up for every text.
const sums = new Map<string, string>();
const SUMS_KEPT = 256;

/** The local date n days after a key. */
export function addDays(key: string, n: number): string {
  const id = `${key}|${n}`;
  let sum = sums.get(id);
  if (sum === undefined) {
    sum = addDaysToDate(key, n);
    if (sums.size >= SUMS_KEPT) sums.clear();
    sums.set(id, sum);
  }
  return sum;
}

/** 0 for Sunday to 6 for Saturday. */
export function weekdayOf(key: string): number {
  const { year, month, day } = partsOf(key);
  if (lastWeekday < 0) {
    const d = new Date(Date.UTC(2000, 0, 1));
    d.setUTCFullYear(year, month - 1, day);
    lastWeekday = d.getUTCDay();
  }
  return lastWeekday;
}

export function lastDayOfMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

export function todayKey(now: Date): string {
  return localDate(now);
}

/** The instant of a local date and HH:MM time as ISO 8601 UTC; empty when either is unusable. */
export function localInstant(due: string, time: string): string {
  if (!isDateText(due) || !/^\d{2}:\d{2}$/.test(time)) return '';
  return parseInstantText(`${due}T${time}`)?.toISOString() ?? '';
}

/** The local time of an instant as HH:MM. */
export function clockText(moment: Date): string {
  return `${pad2(moment.getHours())}:${pad2(moment.getMinutes())}`;
}

export function hourMinute(hour: number, minute: number): string {
  return `${pad2(hour)}:${pad2(minute)}`;
}

const WEEKDAY_NAMES = [
  'Sunday',
  'Monday',
  'Tuesday',
  'Wednesday',
  'Thursday',
  'Friday',
  'Saturday',
];
const MONTH_NAMES = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
];

/** A key in the British long form with its weekday ("Monday, 14 December 2026"); else empty. */
export function longDate(key: unknown): string {
  if (typeof key !== 'string' || !isDateText(key)) return '';
  const { year, month, day } = partsOf(key);
  return `${WEEKDAY_NAMES[weekdayOf(key)]}, ${day} ${MONTH_NAMES[month - 1]} ${year}`;
}
