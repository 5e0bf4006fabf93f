import type { InstantLike } from './types';
import { textOf } from './text';

const DATE_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/;
const DATE_PREFIX = /^(\d{4})-(\d{2})-(\d{2})(?:[T\s]|$)/;
const INSTANT_TEXT =
  /^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?)?$/;

const pad2 = (n: number): string => String(n).padStart(2, '0');

function formatDate(year: number, month: number, day: number): string {
  const y = year < 0 ? '-' + String(-year).padStart(6, '0') : String(year).padStart(4, '0');
  return `${y}-${pad2(month)}-${pad2(day)}`;
}

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

function isRealDate(year: number, month: number, day: number): boolean {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

function utcDate(year: number, month: number, day: number): Date {
  const d = new Date(Date.UTC(2000, month - 1, day));
  d.setUTCFullYear(year, month - 1, day);
  return d;
}

function toDate(value: InstantLike): Date | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value;
  if (typeof value === 'number') return Number.isFinite(value) ? new Date(value) : null;
  return parseInstant(value);
}

/** The local calendar date of an instant as YYYY-MM-DD; empty for an invalid instant. */
export function localDate(instant: InstantLike = new Date()): string {
  const d = toDate(instant);
  if (!d || Number.isNaN(d.getTime())) return '';
  return formatDate(d.getFullYear(), d.getMonth() + 1, d.getDate());
}

export function isDateText(text: unknown): boolean {
  return parseDateOnly(text) !== null;
}

/** Exactly YYYY-MM-DD naming a real date: that date at 00:00 UTC. */
export function parseDateOnly(text: unknown): Date | null {
  const m = DATE_TEXT.exec(textOf(text));
  if (!m) return null;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  return isRealDate(y, mo, d) ? utcDate(y, mo, d) : null;
}

/**
 * Reads an ISO 8601 date or date-time. A date alone is 00:00 UTC; a time without "Z" or an
 * offset is local time. No real-date check: day and month overflow as the calendar does.
 */
export function parseInstant(text: unknown): Date | null {
  const s = textOf(text).trim();
  if (s === '') return null;
  const m = INSTANT_TEXT.exec(s);
  if (!m) return null;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  if (m[4] === undefined) return utcDate(y, mo, d);
  const h = Number(m[4]);
  const mi = Number(m[5]);
  const sec = m[6] === undefined ? 0 : Number(m[6]);
  const ms = m[7] === undefined ? 0 : Math.floor(Number('0.' + m[7]) * 1000);
  if (h > 24 || mi > 59 || sec > 60) return null;
  const zone = m[8];
  let result: Date;
  if (zone === undefined) {
    result = new Date(2000, 0, 1, h, mi, sec, ms);
    result.setFullYear(y, mo - 1, d);
    result.setHours(h, mi, sec, ms);
  } else {
    result = utcDate(y, mo, d);
    result.setUTCHours(h, mi, sec, ms);
    if (zone !== 'Z' && zone !== 'z') {
      const sign = zone[0] === '-' ? -1 : 1;
      const digits = zone.slice(1).replace(':', '');
      const offH = Number(digits.slice(0, 2));
      const offM = digits.length > 2 ? Number(digits.slice(2)) : 0;
      if (offM > 59) return null;
      result = new Date(result.getTime() - sign * (offH * 60 + offM) * 60000);
    }
  }
  return Number.isNaN(result.getTime()) ? null : result;
}

/** Like parseInstant, but a leading YYYY-MM-DD must name a real date. */
export function parseInstantText(text: unknown): Date | null {
  const s = textOf(text).trim();
  const m = DATE_PREFIX.exec(s);
  if (m && !isRealDate(Number(m[1]), Number(m[2]), Number(m[3]))) return null;
  return parseInstant(s);
}

/** The date of the first ten characters plus n days. Throws when they are not a date. */
export function addDaysToDate(date: unknown, n: number): string {
  const text = textOf(date).slice(0, 10);
  const d = parseDateOnly(text);
  if (!d) throw new Error(`Not a calendar date: ${text}`);
  d.setUTCDate(d.getUTCDate() + n);
  return formatDate(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
}

/** n days later on the local calendar, keeping the local time of day. */
export function addDaysToInstant(instant: unknown, n: number): string {
  const d = parseInstantText(instant);
  if (!d) return '';
  const moved = new Date(d.getTime());
  moved.setDate(moved.getDate() + n);
  return Number.isNaN(moved.getTime()) ? '' : moved.toISOString();
}

export function addMonthsToDate(date: unknown, n: number, anchor?: unknown): string {
  const d = parseDateOnly(date);
  if (!d) return '';
  const total = d.getUTCFullYear() * 12 + d.getUTCMonth() + n;
  const year = Math.floor(total / 12);
  const month = total - year * 12 + 1;
  const day = Math.min(anchorDay(anchor) || d.getUTCDate(), daysInMonth(year, month));
  return formatDate(year, month, day);
}

export function addMonthsToInstant(instant: unknown, n: number, anchor?: unknown): string {
  const d = parseInstantText(instant);
  if (!d) return '';
  const ownDay = d.getDate();
  const moved = new Date(d.getTime());
  moved.setDate(1);
  moved.setMonth(moved.getMonth() + n);
  const length = daysInMonth(moved.getFullYear(), moved.getMonth() + 1);
  moved.setDate(Math.min(anchorDay(anchor) || ownDay, length));
  moved.setHours(d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds());
  return Number.isNaN(moved.getTime()) ? '' : moved.toISOString();
}

/** A day of the month 1..31 written in decimal digits, else 0. */
export function anchorDay(value: unknown): number {
  const text = textOf(value).trim();
  if (!/^\d+$/.test(text)) return 0;
  const n = Number(text);
  return n >= 1 && n <= 31 ? n : 0;
}

export function anchorDayOf(value: unknown, asDate: boolean): number {
  if (textOf(value) === '') return 0;
  if (asDate) return parseDateOnly(value)?.getUTCDate() ?? 0;
  return parseInstantText(value)?.getDate() ?? 0;
}

export function positiveInterval(value: unknown): number {
  if (typeof value === 'number') return Number.isInteger(value) && value > 0 ? value : 1;
  if (typeof value === 'string' && /^\d+$/.test(value)) {
    const n = Number(value);
    return n > 0 && Number.isSafeInteger(n) ? n : 1;
  }
  return 1;
}
