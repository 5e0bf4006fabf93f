import { describe, expect, it } from 'vitest';
import { doneTasks, dueBucketOf, dueSoonTasks, recurringTasks } from './index';
import { makeTask } from './testTasks';

const now = new Date(2024, 4, 10, 12, 0); // local 2024-05-10 12:00
const localIso = (d: number, h = 12) => new Date(2024, 4, d, h, 0).toISOString();

describe('Done list', () => {
  const tasks = [
    makeTask({ id: 'old', completed: true, completedAt: localIso(3, 11) }),
    makeTask({ id: 'edge', completed: true, completedAt: localIso(3, 12) }),
    makeTask({ id: 'new', status: 'completed', completedAt: localIso(9) }),
    { ...makeTask({ id: 'upd', completed: true, updatedAt: localIso(8) }), completedAt: '' },
    makeTask({ id: 'open', updatedAt: localIso(9) }),
    makeTask({ id: 'other', completed: true, completedAt: localIso(9), matrixId: 'x' }),
  ];

  it('keeps a 7-day local window, newest first', () => {
    expect(doneTasks(tasks, now, 7, 'general').map((t) => t.id)).toEqual(['new', 'upd', 'edge']);
  });

  it('has no window for null days and covers every matrix without an id', () => {
    expect(doneTasks(tasks, now, null).map((t) => t.id)).toEqual([
      'new',
      'other',
      'upd',
      'edge',
      'old',
    ]);
  });
});

describe('Due list', () => {
  it('buckets by the local date', () => {
    expect(dueBucketOf('2024-05-09', '2024-05-10')).toBe('overdue');
    expect(dueBucketOf('2024-05-10T23:00', '2024-05-10')).toBe('today');
    expect(dueBucketOf('2024-05-11', '2024-05-10')).toBe('tomorrow');
    expect(dueBucketOf('2024-05-17', '2024-05-10')).toBe('next_7_days');
  });

  it('takes open tasks due through the window in board order', () => {
    const tasks = [
      makeTask({ id: 'late', due: '2024-05-01', position: 3 }),
      makeTask({ id: 'today', due: '2024-05-10', position: 2 }),
      makeTask({ id: 'edge', due: '2024-05-17', position: 1 }),
      makeTask({ id: 'far', due: '2024-05-18' }),
      makeTask({ id: 'none' }),
      makeTask({ id: 'done', due: '2024-05-10', completed: true }),
    ];
    const due = dueSoonTasks(tasks, now);
    expect(due.map((t) => [t.id, t.dueBucket])).toEqual([
      ['edge', 'next_7_days'],
      ['today', 'today'],
      ['late', 'overdue'],
    ]);
    expect(dueSoonTasks(tasks, now, 7, false).map((t) => t.id)).toEqual(['edge', 'today']);
  });
});

describe('Recurring list', () => {
  it('labels open repeating tasks', () => {
    const tasks = [
      makeTask({ id: 'r', recurrence: { frequency: 'weekly', interval: 2 } }),
      makeTask({ id: 'c', recurrence: { frequency: 'daily' }, completed: true }),
      makeTask({ id: 'n' }),
    ];
    expect(recurringTasks(tasks).map((t) => [t.id, t.recurrenceBucket])).toEqual([
      ['r', 'Every 2 weeks'],
    ]);
    expect(recurringTasks(tasks, true).map((t) => t.id)).toEqual(['r', 'c']);
  });
});
