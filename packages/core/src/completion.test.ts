import { describe, expect, it } from 'vitest';
import { completeWithRecurrence } from './index';
import { makeTask } from './testTasks';

const at =
  (y: number, m: number, d: number, h = 12) =>
  () =>
    new Date(y, m - 1, d, h, 0);

describe('completeWithRecurrence', () => {
  it('closes a task without a rule', () => {
    const done = completeWithRecurrence(
      makeTask({ id: 'a' }),
      () => new Date('2024-05-01T10:00:00Z'),
    );
    expect(done).toMatchObject({
      completed: true,
      status: 'completed',
      completedAt: '2024-05-01T10:00:00.000Z',
    });
  });

  it('rolls a weekly task to the first date after today', () => {
    const task = makeTask({ due: '2024-03-01', recurrence: { frequency: 'weekly', interval: 2 } });
    const next = completeWithRecurrence(task, at(2024, 3, 20));
    expect(next).toMatchObject({ due: '2024-03-29', status: 'active', completed: false });
    expect(next.recurrenceLastCompletedAt).toBe(new Date(2024, 2, 20, 12).toISOString());
  });

  it('keeps the month anchor: Jan 31, Feb 29, Mar 31', () => {
    const task = makeTask({ due: '2024-01-31', recurrence: { frequency: 'monthly', interval: 1 } });
    const feb = completeWithRecurrence(task, at(2024, 1, 31));
    expect(feb.due).toBe('2024-02-29');
    expect(feb.recurrence).toEqual({ frequency: 'monthly', interval: 1, anchors: { due: 31 } });
    const mar = completeWithRecurrence(feb, at(2024, 2, 29));
    expect(mar.due).toBe('2024-03-31');
  });

  it('stops after 1,000 steps', () => {
    const task = makeTask({ due: '2014-05-01', recurrence: { frequency: 'daily' } });
    expect(completeWithRecurrence(task, at(2024, 5, 1)).due).toBe('2017-01-25');
  });

  it('moves the reminder to the next future occurrence', () => {
    const reminderAt = new Date(2024, 4, 1, 8, 0).toISOString();
    const task = makeTask({
      due: '2024-05-01',
      reminderEnabled: true,
      reminderAt,
      lastNotifiedAt: reminderAt,
      snoozedUntil: reminderAt,
      recurrence: { frequency: 'daily' },
    });
    const next = completeWithRecurrence(task, at(2024, 5, 1, 9));
    expect(next.due).toBe('2024-05-02');
    expect(next.reminderAt).toBe(new Date(2024, 4, 2, 8, 0).toISOString());
    expect(next).toMatchObject({ snoozedUntil: '', lastNotifiedAt: '', reminderEnabled: true });
  });

  it('moves the reminder past a due date far back', () => {
    const task = makeTask({
      due: '2024-04-01',
      reminderAt: new Date(2024, 3, 1, 8, 0).toISOString(),
      recurrence: { frequency: 'weekly' },
    });
    const next = completeWithRecurrence(task, at(2024, 5, 1, 9));
    expect(next.due).toBe('2024-05-06');
    expect(next.reminderAt).toBe(new Date(2024, 4, 6, 8, 0).toISOString());
  });

  it('moves the schedule by the same steps and gives an undated task a date', () => {
    const start = new Date(2024, 4, 1, 9, 0).toISOString();
    const task = makeTask({
      scheduledStart: start,
      recurrence: { frequency: 'daily', interval: 3 },
    });
    const next = completeWithRecurrence(task, at(2024, 5, 1));
    expect(next.due).toBe('2024-05-04');
    expect(next.scheduledStart).toBe(new Date(2024, 4, 4, 9, 0).toISOString());
    expect(next.scheduledEnd).toBe('');
  });

  it('fails for a daily task whose due date is not a date; monthly loses the date', () => {
    const daily = makeTask({ due: 'someday', recurrence: { frequency: 'daily' } });
    expect(() => completeWithRecurrence(daily, at(2024, 5, 1))).toThrow();
    const monthly = makeTask({ due: 'someday', recurrence: { frequency: 'monthly' } });
    expect(completeWithRecurrence(monthly, at(2024, 5, 1)).due).toBe('');
  });
});
