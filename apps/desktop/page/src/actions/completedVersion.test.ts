import { normalizeTask, type Task } from '@quillmark/core';
import { describe, expect, it } from 'vitest';
import { completedVersion } from './completeTask';

const at = (local: string) => new Date(`${local}T12:00:00`);

// The completion step as the actions take it, with the next due date the toast shows.
function completeOrRollForward(task: Task, now: Date) {
  const done = completedVersion(task, () => now.getTime());
  return { task: done, nextDue: task.recurrence && !done.completed ? done.due : '' };
}

function repeating(frequency: string, due: string, interval = 1) {
  return normalizeTask({
    id: 'r',
    title: 'Water plants',
    due,
    recurrence: { frequency, interval },
  });
}

describe('completing a task', () => {
  it('closes a task without a repeat rule and shows no next date', () => {
    const now = at('2025-03-10');
    const { task, nextDue } = completeOrRollForward(normalizeTask({ title: 'Once' }), now);
    expect(task).toMatchObject({
      completed: true,
      status: 'completed',
      completedAt: now.toISOString(),
      updatedAt: now.toISOString(),
    });
    expect(nextDue).toBe('');
  });

  it.each([
    ['an unknown frequency', { frequency: 'yearly', interval: 1 }],
    ['no frequency', { interval: 2 }],
    ['not a rule at all', 'weekly'],
  ])('closes a task whose repeat rule is %s, with a new update time', (_name, rule) => {
    const now = at('2025-03-10');
    const stale = {
      ...normalizeTask({ title: 'Odd rule', updatedAt: '2025-01-01T00:00:00.000Z' }),
      recurrence: rule,
    } as unknown as Task;
    const { task, nextDue } = completeOrRollForward(stale, now);
    expect(task).toMatchObject({
      completed: true,
      status: 'completed',
      completedAt: now.toISOString(),
      updatedAt: now.toISOString(),
    });
    expect(nextDue).toBe('');
  });

  it.each([
    ['daily due today', 'daily', '2025-03-10', 1, '2025-03-10', '2025-03-11'],
    ['daily across a month end', 'daily', '2025-01-31', 1, '2025-01-31', '2025-02-01'],
    ['daily across a year end', 'daily', '2024-12-31', 1, '2024-12-31', '2025-01-01'],
    ['daily, long overdue', 'daily', '2025-03-01', 1, '2025-03-10', '2025-03-11'],
    ['weekly across a month end', 'weekly', '2025-03-28', 1, '2025-03-28', '2025-04-04'],
    ['every two weeks, overdue', 'weekly', '2024-03-01', 2, '2024-03-20', '2024-03-29'],
    ['monthly from Jan 31 (leap year)', 'monthly', '2024-01-31', 1, '2024-01-31', '2024-02-29'],
    ['monthly from Jan 31', 'monthly', '2025-01-31', 1, '2025-01-31', '2025-02-28'],
    ['monthly from Dec 31', 'monthly', '2024-12-31', 1, '2024-12-31', '2025-01-31'],
  ])('rolls forward: %s', (_name, frequency, due, interval, today, next) => {
    const { task, nextDue } = completeOrRollForward(repeating(frequency, due, interval), at(today));
    expect(task).toMatchObject({ completed: false, status: 'active', due: next });
    expect(nextDue).toBe(next);
  });

  it('keeps the month-end anchor: Jan 31, then Feb 29, then Mar 31', () => {
    const first = completeOrRollForward(repeating('monthly', '2024-01-31'), at('2024-01-31'));
    expect(first.nextDue).toBe('2024-02-29');
    const second = completeOrRollForward(first.task, at('2024-02-29'));
    expect(second.nextDue).toBe('2024-03-31');
  });

  it('fails with the unreadable text for a daily task whose due date is not a date', () => {
    expect(() => completeOrRollForward(repeating('daily', 'someday'), at('2025-03-10'))).toThrow(
      'Not a calendar date: someday',
    );
  });
});
