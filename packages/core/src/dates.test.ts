import { describe, expect, it } from 'vitest';
import {
  addDaysToDate,
  addDaysToInstant,
  addMonthsToDate,
  addMonthsToInstant,
  anchorDay,
  anchorDayOf,
  isDateText,
  localDate,
  parseDateOnly,
  parseInstant,
  parseInstantText,
  positiveInterval,
} from './index';

const local = (y: number, m: number, d: number, h = 0, mi = 0) => new Date(y, m - 1, d, h, mi);

describe('calendar dates', () => {
  it.each([
    ['2024-02-29', true],
    ['2023-02-29', false],
    ['2024-13-01', false],
    ['2024-1-01', false],
    ['2024-01-01T00:00', false],
  ])('isDateText(%s) is %s', (text, ok) => {
    expect(isDateText(text)).toBe(ok);
  });

  it('reads a date at midnight UTC', () => {
    expect(parseDateOnly('2024-05-03')?.toISOString()).toBe('2024-05-03T00:00:00.000Z');
  });

  it('gives the local date of an instant', () => {
    expect(localDate(local(2024, 5, 2, 0, 30))).toBe('2024-05-02');
    expect(localDate(local(2024, 5, 2, 23, 59).getTime())).toBe('2024-05-02');
    expect(localDate('garbage')).toBe('');
    expect(localDate(new Date(NaN))).toBe('');
  });

  it('adds days on the UTC calendar and refuses a non-date', () => {
    expect(addDaysToDate('2024-02-28', 1)).toBe('2024-02-29');
    expect(addDaysToDate('2024-03-31T10:00:00Z', -31)).toBe('2024-02-29');
    expect(() => addDaysToDate('soon', 1)).toThrow();
  });

  it.each([
    ['2024-01-31', 1, undefined, '2024-02-29'],
    ['2024-02-29', 1, 31, '2024-03-31'],
    ['2024-02-29', 1, undefined, '2024-03-29'],
    ['2024-11-30', 3, 31, '2025-02-28'],
    ['2024-03-31', -1, undefined, '2024-02-29'],
    ['2024-02-30', 1, undefined, ''],
  ])('addMonthsToDate(%s, %i, %s) is %s', (date, n, anchor, result) => {
    expect(addMonthsToDate(date, n, anchor)).toBe(result);
  });
});

describe('instants', () => {
  it('reads the ISO forms', () => {
    expect(parseInstant('2024-05-03')?.toISOString()).toBe('2024-05-03T00:00:00.000Z');
    expect(parseInstant('2024-05-03T07:00:00.000Z')?.toISOString()).toBe(
      '2024-05-03T07:00:00.000Z',
    );
    expect(parseInstant('2024-05-03T09:00+02:00')?.toISOString()).toBe('2024-05-03T07:00:00.000Z');
    expect(parseInstant('2024-05-03T07:00:00.5-0130')?.toISOString()).toBe(
      '2024-05-03T08:30:00.500Z',
    );
    expect(parseInstant('2024-05-03T09:30')?.getTime()).toBe(local(2024, 5, 3, 9, 30).getTime());
    expect(parseInstant('2024-05-03 09:30')?.getTime()).toBe(local(2024, 5, 3, 9, 30).getTime());
  });

  it.each(['', 'tomorrow', '2024-05-03T9:30', '2024-05-03T25:00'])('does not read %j', (text) => {
    expect(parseInstant(text)).toBeNull();
  });

  it('checks the real date only in parseInstantText', () => {
    expect(parseInstant('2023-02-30T10:00:00Z')).not.toBeNull();
    expect(parseInstantText('2023-02-30T10:00:00Z')).toBeNull();
    expect(parseInstantText('2023-02-28T10:00:00Z')?.toISOString()).toBe(
      '2023-02-28T10:00:00.000Z',
    );
  });

  it('adds local days keeping the local time across daylight-saving changes', () => {
    const start = local(2024, 3, 30, 8, 0);
    for (const n of [1, 2, 200]) {
      const moved = new Date(addDaysToInstant(start.toISOString(), n));
      expect([moved.getHours(), moved.getMinutes()]).toEqual([8, 0]);
    }
    expect(addDaysToInstant('', 1)).toBe('');
    expect(addDaysToInstant('never', 1)).toBe('');
  });

  it('adds local months clamped to the month, anchored when asked', () => {
    const jan31 = local(2024, 1, 31, 8, 0).toISOString();
    const feb = new Date(addMonthsToInstant(jan31, 1));
    expect([feb.getMonth(), feb.getDate(), feb.getHours()]).toEqual([1, 29, 8]);
    const feb29 = feb.toISOString();
    const mar = new Date(addMonthsToInstant(feb29, 1, 31));
    expect([mar.getMonth(), mar.getDate(), mar.getHours()]).toEqual([2, 31, 8]);
    expect(addMonthsToInstant('', 1)).toBe('');
  });
});

describe('anchors and intervals', () => {
  it.each([
    ['31', 31],
    [' 7 ', 7],
    [31, 31],
    ['32', 0],
    ['0', 0],
    ['3.0', 0],
    [null, 0],
  ])('anchorDay(%j) is %i', (value, day) => {
    expect(anchorDay(value)).toBe(day);
  });

  it('reads the day of a date or of a local instant', () => {
    expect(anchorDayOf('2024-01-31', true)).toBe(31);
    expect(anchorDayOf('2024-02-31', true)).toBe(0);
    expect(anchorDayOf('', false)).toBe(0);
    expect(anchorDayOf(local(2024, 1, 31, 23, 30).toISOString(), false)).toBe(31);
  });

  it.each([
    [3, 3],
    ['3', 3],
    [0, 1],
    [-2, 1],
    [2.5, 1],
    ['2.5', 1],
    ['', 1],
    [null, 1],
  ])('positiveInterval(%j) is %i', (value, interval) => {
    expect(positiveInterval(value)).toBe(interval);
  });
});
