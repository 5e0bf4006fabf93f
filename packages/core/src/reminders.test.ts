import { describe, expect, it } from 'vitest';
import { dueReminders, summarizeReminders } from './index';
import { makeTask } from './testTasks';

const now = '2024-05-10T12:00:00.000Z';

describe('reminders', () => {
  it('is not due again after it was shown, until snoozed past the showing', () => {
    const shown = makeTask({
      id: 'a',
      reminderEnabled: true,
      reminderAt: '2024-05-10T09:00:00.000Z',
      lastNotifiedAt: '2024-05-10T09:00:05.000Z',
    });
    expect(dueReminders([shown], now)).toEqual([]);
    const snoozed = { ...shown, snoozedUntil: '2024-05-10T11:00:00.000Z' };
    expect(dueReminders([snoozed], now).map((t) => t.reminderTargetAt)).toEqual([
      '2024-05-10T11:00:00.000Z',
    ]);
  });

  it('skips disabled, closed and future reminders', () => {
    const tasks = [
      makeTask({ id: 'off', reminderAt: '2024-05-10T09:00:00Z' }),
      makeTask({
        id: 'done',
        reminderEnabled: true,
        reminderAt: '2024-05-10T09:00:00Z',
        completed: true,
      }),
      makeTask({ id: 'later', reminderEnabled: true, reminderAt: '2024-05-10T13:00:00Z' }),
      makeTask({ id: 'bad', reminderEnabled: true, reminderAt: 'soon' }),
    ];
    expect(dueReminders(tasks, now)).toEqual([]);
  });

  it('summarises counts and the next reminder', () => {
    expect(summarizeReminders([], now)).toEqual({
      activeReminderCount: 0,
      overdueReminderCount: 0,
      nextReminderAt: '',
      nextReminderTitle: '',
    });
    const tasks = [
      makeTask({ title: 'Later', reminderEnabled: true, reminderAt: '2024-05-10T13:00:00Z' }),
      makeTask({
        title: 'Shown',
        reminderEnabled: true,
        reminderAt: '2024-05-10T08:00:00Z',
        lastNotifiedAt: '2024-05-10T08:00:00Z',
      }),
      makeTask({ title: 'Due', reminderEnabled: true, reminderAt: '2024-05-10T10:00:00Z' }),
      makeTask({ title: 'Twin', reminderEnabled: true, reminderAt: '2024-05-10T10:00:00Z' }),
    ];
    expect(summarizeReminders(tasks, now)).toEqual({
      activeReminderCount: 4,
      overdueReminderCount: 2,
      nextReminderAt: '2024-05-10T10:00:00.000Z',
      nextReminderTitle: 'Due',
    });
  });
});
