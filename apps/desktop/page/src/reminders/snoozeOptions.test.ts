import { describe, expect, it } from 'vitest';
import { snoozeOptions, snoozeTime } from './snoozeOptions';
import { englishCatalogue } from '../texts';

describe('snooze options', () => {
  it('offer 10 min, 1 hour and tomorrow 9:00, in that order', () => {
    expect(snoozeOptions.map((o) => [o.id, englishCatalogue[o.labelKey]])).toEqual([
      ['10m', '10 min'],
      ['1h', '1 hour'],
      ['tomorrow-9', 'Tomorrow 9:00'],
    ]);
  });

  const now = new Date('2025-03-10T10:00:00.000Z');
  it.each([
    ['10m', now, '2025-03-10T10:10:00.000Z'],
    ['1h', now, '2025-03-10T11:00:00.000Z'],
    ['later', now, ''],
    ['10m', new Date(Number.NaN), ''],
  ])('%s from %s', (option, from, expected) => {
    expect(snoozeTime(option, from)).toBe(expected);
  });

  it('moves "tomorrow" to 09:00 local time of the next calendar day', () => {
    const lateEvening = new Date(2025, 2, 9, 23, 30);
    expect(snoozeTime('tomorrow-9', lateEvening)).toBe(
      new Date(2025, 2, 10, 9, 0, 0, 0).toISOString(),
    );
    const monthEnd = new Date(2025, 0, 31, 8, 0);
    expect(snoozeTime('tomorrow-9', monthEnd)).toBe(new Date(2025, 1, 1, 9).toISOString());
  });
});
