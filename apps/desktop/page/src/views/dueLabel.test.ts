import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { completedTimeLabel, localTimeLabel, shortDateLabel } from './dateLabels';
import { dueLabel } from './dueLabel';

const weekday = (date: string) =>
  new Intl.DateTimeFormat('en-US', { weekday: 'short' }).format(new Date(`${date}T12:00:00`));

describe('dueLabel', () => {
  const today = '2025-03-12';
  it.each([
    ['no due date', { due: '' }, null],
    [
      'an unreadable date',
      { due: '2025-02-30' },
      {
        text: '2025-02-30',
        tone: 'unreadable',
        description: '2025-02-30, which is not a date the app can read',
      },
    ],
    [
      'yesterday with a time',
      { due: '2025-03-11', dueTime: '09:00' },
      { text: 'Due Mar 11 9:00 AM', tone: 'overdue' },
    ],
    ['last year', { due: '2024-12-31' }, { text: 'Due Dec 31', tone: 'overdue' }],
    ['today', { due: '2025-03-12' }, { text: 'Today', tone: 'today' }],
    [
      'today at 14:30',
      { due: '2025-03-12', dueTime: '14:30' },
      { text: 'Today 2:30 PM', tone: 'today' },
    ],
    ['tomorrow', { due: '2025-03-13' }, { text: 'Tomorrow', tone: 'tomorrow' }],
    ['in two days', { due: '2025-03-14' }, { text: weekday('2025-03-14'), tone: 'week' }],
    ['in seven days', { due: '2025-03-19' }, { text: weekday('2025-03-19'), tone: 'week' }],
    ['in eight days', { due: '2025-03-20' }, { text: 'Mar 20', tone: 'future' }],
    [
      'a time that is no time',
      { due: '2025-03-20', dueTime: 'soon' },
      { text: 'Mar 20 soon', tone: 'future' },
    ],
  ])('%s', (_name, fields, expected) => {
    expect(dueLabel(fields, today)).toEqual(expected);
  });

  describe('across a daylight-saving change', () => {
    const zone = process.env.TZ;
    beforeAll(() => {
      process.env.TZ = 'Europe/Berlin';
    });
    afterAll(() => {
      process.env.TZ = zone;
    });
    it('counts the short day as one day', () => {
      // 2025-03-30 has 23 hours in Berlin.
      expect(new Date(2025, 2, 31).getTime() - new Date(2025, 2, 30).getTime()).toBe(23 * 3600e3);
      expect(dueLabel({ due: '2025-03-30' }, '2025-03-29')?.tone).toBe('tomorrow');
      expect(dueLabel({ due: '2025-03-31' }, '2025-03-29')?.tone).toBe('week');
      expect(dueLabel({ due: '2025-04-05' }, '2025-03-29')?.tone).toBe('week');
      expect(dueLabel({ due: '2025-04-06' }, '2025-03-29')?.tone).toBe('future');
      expect(dueLabel({ due: '2025-03-29' }, '2025-03-30')?.tone).toBe('overdue');
    });
  });
});

describe('date and time labels', () => {
  it('writes short dates and local times, and leaves unreadable input alone', () => {
    expect(shortDateLabel('2025-03-05')).toBe('Mar 05');
    expect(shortDateLabel('2025-03-05T10:00:00Z')).toBe('Mar 05');
    expect(shortDateLabel('next week')).toBe('next week');
    expect(localTimeLabel('2025-03-05', '08:05')).toBe('8:05 AM');
    expect(localTimeLabel('2025-03-05', '25:00')).toBe('25:00');
    expect(localTimeLabel('2025-02-30', '08:05')).toBe('08:05');
    expect(localTimeLabel('2025-03-05', '8:05')).toBe('8:05');
  });

  it('shows the completion time, else the update time, else nothing', () => {
    const at = new Date(2025, 2, 5, 14, 7).toISOString();
    expect(completedTimeLabel({ completedAt: at, updatedAt: '' })).toBe('02:07 PM');
    expect(completedTimeLabel({ completedAt: '', updatedAt: at })).toBe('02:07 PM');
    expect(completedTimeLabel({ completedAt: 'never', updatedAt: '' })).toBe('');
    expect(completedTimeLabel({})).toBe('');
  });
});
