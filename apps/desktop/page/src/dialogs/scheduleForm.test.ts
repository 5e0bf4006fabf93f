import type { RecurrenceRule } from '@quillmark/core';
import { describe, expect, it } from 'vitest';
import {
  editDue,
  editReminder,
  initialScheduleForm,
  limitedInterval,
  scheduleFields,
  scheduleProblems,
  setRemindAtDue,
  type ScheduleTask,
} from './scheduleForm';

const NOW = new Date(2026, 2, 14, 9, 5, 40);
const local = (y: number, mo: number, d: number, h: number, mi: number) =>
  new Date(y, mo - 1, d, h, mi).toISOString();

function task(patch: Partial<ScheduleTask> = {}): ScheduleTask {
  return {
    due: '',
    dueTime: '',
    reminderEnabled: false,
    reminderAt: '',
    scheduledStart: '',
    snoozedUntil: '',
    lastNotifiedAt: '',
    recurrence: null,
    ...patch,
  };
}

describe('initialScheduleForm', () => {
  it('fills an empty task with today, the current time and no repeat', () => {
    expect(initialScheduleForm(task(), NOW)).toEqual({
      dueEnabled: false,
      due: '2026-03-14',
      dueTimeEnabled: false,
      dueTime: '09:05',
      reminderEnabled: false,
      reminderAt: '2026-03-14T09:05',
      reminderFollowsDue: false,
      reminderTouched: false,
      recurrence: '',
      recurrenceInterval: '1',
    });
  });

  it('sees a reminder at the due moment as following it, any other as touched', () => {
    const follows = initialScheduleForm(
      task({
        due: '2026-04-01',
        dueTime: '10:30',
        reminderEnabled: true,
        reminderAt: local(2026, 4, 1, 10, 30),
      }),
      NOW,
    );
    expect(follows).toMatchObject({ reminderFollowsDue: true, reminderTouched: false });
    const own = initialScheduleForm(
      task({
        due: '2026-04-01',
        dueTime: '10:30',
        reminderEnabled: true,
        reminderAt: local(2026, 4, 1, 9, 0),
      }),
      NOW,
    );
    expect(own).toMatchObject({
      reminderAt: '2026-04-01T09:00',
      reminderFollowsDue: false,
      reminderTouched: true,
    });
  });

  it('takes the scheduled start for the reminder field, and the interval limited', () => {
    const form = initialScheduleForm(
      task({
        scheduledStart: local(2026, 5, 2, 8, 15),
        recurrence: { frequency: 'weekly', interval: 150 },
      }),
      NOW,
    );
    expect(form).toMatchObject({
      reminderAt: '2026-05-02T08:15',
      recurrence: 'weekly',
      recurrenceInterval: '99',
    });
  });
});

describe('due edits', () => {
  const blank = initialScheduleForm(task(), NOW);

  it('typing a due time ticks both boxes and sets an untouched reminder to that moment', () => {
    const form = editDue(blank, { dueTime: '17:45' });
    expect(form).toMatchObject({
      dueEnabled: true,
      dueTimeEnabled: true,
      reminderEnabled: true,
      reminderAt: '2026-03-14T17:45',
      reminderFollowsDue: true,
    });
    const moved = editDue(form, { due: '2026-03-20' });
    expect(moved.reminderAt).toBe('2026-03-20T17:45');
  });

  it('typing a date ticks only Due date; unticking Due date keeps Due time', () => {
    const dated = editDue(blank, { due: '2026-03-20' });
    expect(dated).toMatchObject({
      dueEnabled: true,
      dueTimeEnabled: false,
      reminderEnabled: false,
    });
    const both = editDue(dated, { dueTimeEnabled: true });
    const unticked = editDue(both, { dueEnabled: false });
    expect(unticked).toMatchObject({ dueEnabled: false, dueTimeEnabled: true });
  });

  it('unticking Due time switches off a reminder that followed it', () => {
    const form = editDue(editDue(blank, { dueTime: '17:45' }), { dueTimeEnabled: false });
    expect(form).toMatchObject({ reminderEnabled: false, reminderFollowsDue: false });
  });

  it('leaves a reminder set by hand alone', () => {
    const own = editReminder(blank, { reminderAt: '2026-03-15T08:00' });
    expect(own).toMatchObject({ reminderEnabled: true, reminderTouched: true });
    const form = editDue(own, { dueTime: '17:45' });
    expect(form).toMatchObject({ reminderAt: '2026-03-15T08:00', reminderFollowsDue: false });
    const off = editReminder(blank, { reminderEnabled: false });
    expect(editDue(off, { dueTime: '17:45' }).reminderEnabled).toBe(false);
  });

  it('"Remind me at the due time" follows the moment, and unticking keeps the reminder', () => {
    const dueSet = { ...editDue(blank, { due: '2026-03-20' }), dueTimeEnabled: true };
    const on = setRemindAtDue(dueSet, true);
    expect(on).toMatchObject({
      reminderEnabled: true,
      reminderAt: '2026-03-20T09:05',
      reminderFollowsDue: true,
      reminderTouched: true,
    });
    expect(setRemindAtDue(on, false)).toMatchObject({
      reminderEnabled: true,
      reminderAt: '2026-03-20T09:05',
      reminderFollowsDue: false,
    });
    expect(setRemindAtDue(blank, true).reminderAt).toBe(blank.reminderAt);
  });
});

describe('scheduleProblems', () => {
  const blank = initialScheduleForm(task(), NOW);
  it.each([
    [
      { dueEnabled: true, due: '2026-02-30' },
      { due: true, dueTime: false },
    ],
    [
      { dueEnabled: true, due: '' },
      { due: true, dueTime: false },
    ],
    [
      { dueEnabled: true, due: 'tomorrow' },
      { due: true, dueTime: false },
    ],
    [
      { dueEnabled: false, due: 'tomorrow' },
      { due: false, dueTime: false },
    ],
    [
      { dueTimeEnabled: true, dueTime: '24:00' },
      { due: false, dueTime: true },
    ],
    [
      { dueTimeEnabled: true, dueTime: '9:30' },
      { due: false, dueTime: true },
    ],
    [
      { dueTimeEnabled: true, dueTime: '09:30:15' },
      { due: false, dueTime: false },
    ],
    [
      { dueEnabled: true, due: '2028-02-29', dueTimeEnabled: true, dueTime: '23:59' },
      { due: false, dueTime: false },
    ],
  ])('%j -> %j', (patch, expected) => {
    expect(scheduleProblems({ ...blank, ...patch })).toEqual(expected);
  });
});

describe('scheduleFields', () => {
  it.each([
    ['0', 1],
    ['2.5', 1],
    ['150', 99],
    ['abc', 1],
    ['', 1],
    [' 7 ', 7],
  ])('interval %j is saved as %i', (text, expected) => {
    expect(limitedInterval(text)).toBe(expected);
    const form = { ...initialScheduleForm(task(), NOW), recurrence: 'daily' as const };
    expect(scheduleFields({ ...form, recurrenceInterval: text }, task()).recurrence).toEqual({
      frequency: 'daily',
      interval: expected,
    });
  });

  it('keeps snooze and last-notified times unless the reminder changed', () => {
    const own = task({
      reminderEnabled: true,
      reminderAt: local(2026, 4, 1, 9, 0),
      snoozedUntil: local(2026, 4, 1, 9, 10),
      lastNotifiedAt: local(2026, 4, 1, 9, 0),
    });
    const form = initialScheduleForm(own, NOW);
    expect(scheduleFields(form, own)).toMatchObject({
      reminderEnabled: true,
      reminderAt: own.reminderAt,
      snoozedUntil: own.snoozedUntil,
      lastNotifiedAt: own.lastNotifiedAt,
    });
    const later = editReminder(form, { reminderAt: '2026-04-01T09:01' });
    expect(scheduleFields(later, own)).toMatchObject({
      reminderAt: local(2026, 4, 1, 9, 1),
      snoozedUntil: '',
      lastNotifiedAt: '',
    });
    const off = editReminder(form, { reminderEnabled: false });
    expect(scheduleFields(off, own)).toMatchObject({ reminderAt: '', snoozedUntil: '' });
  });

  it('hands over an unreadable reminder as empty with the reminder on', () => {
    const form = editReminder(initialScheduleForm(task(), NOW), { reminderAt: 'soon' });
    expect(scheduleFields(form, task())).toMatchObject({ reminderEnabled: true, reminderAt: '' });
  });

  it('leaves unticked fields empty', () => {
    const form = initialScheduleForm(task({ due: '2026-04-01', dueTime: '10:30' }), NOW);
    const fields = scheduleFields({ ...form, dueEnabled: false, dueTimeEnabled: false }, task());
    expect(fields).toMatchObject({ due: '', dueTime: '' });
  });

  it('sets monthly anchors from the new dates and keeps those of dates left alone', () => {
    const rule: RecurrenceRule = { frequency: 'monthly', interval: 1, anchors: { due: 31 } };
    const rolled = task({ due: '2026-02-28', recurrence: rule });
    const form = initialScheduleForm(rolled, NOW);
    expect(scheduleFields(form, rolled).recurrence).toEqual(rule);
    const moved = editDue(form, { due: '2026-03-15' });
    expect(scheduleFields(moved, rolled).recurrence).toEqual({
      frequency: 'monthly',
      interval: 1,
      anchors: { due: 15 },
    });
    const fresh = { ...editDue(initialScheduleForm(task(), NOW), { due: '2026-01-31' }) };
    expect(scheduleFields({ ...fresh, recurrence: 'monthly' }, task()).recurrence).toEqual({
      frequency: 'monthly',
      interval: 1,
      anchors: { due: 31 },
    });
  });
});
