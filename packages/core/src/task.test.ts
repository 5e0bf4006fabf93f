import { describe, expect, it } from 'vitest';
import {
  clearedSchedule,
  defaultAiDetails,
  isRecurrenceRule,
  normalizeRecurrence,
  normalizeTask,
  recurrenceFromInput,
  recurrenceLabel,
} from './index';

const NOW = '2024-05-01T08:30:00.000Z';
const clock = () => new Date(NOW);

describe('normalizeTask', () => {
  it('fills every default for an empty object', () => {
    const task = normalizeTask({}, clock);
    expect(task.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(task).toMatchObject({
      title: 'Untitled Task',
      matrixId: 'general',
      quadrant: 4,
      status: 'active',
      completed: false,
      position: 0,
      priority: 'normal',
      recurrence: null,
      source: 'manual',
      ai: defaultAiDetails(),
      createdAt: NOW,
      updatedAt: NOW,
      completedAt: '',
      tags: [],
      frontmatter: {},
      mtimeMs: 0,
    });
    expect(task).not.toHaveProperty('contentHash');
  });

  it('derives the status from the completed flag', () => {
    expect(normalizeTask({ completed: true }, clock)).toMatchObject({
      status: 'completed',
      completed: true,
      completedAt: NOW,
    });
    expect(normalizeTask({ status: 'archived', completed: true }, clock)).toMatchObject({
      status: 'archived',
      completed: true,
    });
    expect(normalizeTask({ status: 'completed' }, clock).completed).toBe(true);
  });

  it('takes the alternative input names', () => {
    const task = normalizeTask(
      { text: 'a\r\nb', matrix_id: 'Work Stuff', dueDate: '2024-06-01', position: '3' },
      clock,
    );
    expect(task).toMatchObject({
      title: 'a b',
      matrixId: 'work-stuff',
      due: '2024-06-01',
      position: 0,
    });
  });

  it('does not carry the content hash over', () => {
    expect(normalizeTask({ id: 'x', contentHash: 'ab' }, clock)).not.toHaveProperty('contentHash');
  });

  it('anchors a monthly rule on its dates', () => {
    const task = normalizeTask(
      { due: '2024-01-31', recurrence: { frequency: 'Monthly', interval: '2', extra: 'kept' } },
      clock,
    );
    expect(task.recurrence).toEqual({
      frequency: 'monthly',
      interval: 2,
      extra: 'kept',
      anchors: { due: 31 },
    });
  });
});

describe('recurrence rules', () => {
  it('keeps its own anchor and drops anchors from non-monthly rules', () => {
    expect(
      normalizeRecurrence({ frequency: 'monthly', anchors: { due: '30' } }, { due: '2024-01-31' }),
    ).toEqual({ frequency: 'monthly', interval: 1, anchors: { due: 30 } });
    expect(normalizeRecurrence({ frequency: 'daily', interval: 0, anchors: { due: 3 } })).toEqual({
      frequency: 'daily',
      interval: 1,
    });
    expect(normalizeRecurrence({ frequency: 'monthly' }, {})).toEqual({
      frequency: 'monthly',
      interval: 1,
    });
  });

  it.each([
    [{ frequency: 'WEEKLY' }, true],
    [{ frequency: 'yearly' }, false],
    ['weekly', false],
    [null, false],
  ])('isRecurrenceRule(%j) is %s', (value, ok) => {
    expect(isRecurrenceRule(value)).toBe(ok);
  });

  it('builds rules from loose input', () => {
    expect(recurrenceFromInput('Weekly', '3')).toEqual({ frequency: 'weekly', interval: 3 });
    expect(recurrenceFromInput({ frequency: 'Daily', interval: -4 })).toEqual({
      frequency: 'daily',
      interval: 1,
    });
    expect(recurrenceFromInput({ frequency: 'daily' }, 5)).toEqual({
      frequency: 'daily',
      interval: 5,
    });
    expect(recurrenceFromInput('')).toBeNull();
    expect(recurrenceFromInput('yearly')).toBeNull();
    expect(recurrenceFromInput(7)).toBeNull();
  });

  it.each([
    [{ frequency: 'daily', interval: 1 }, 'Daily'],
    [{ frequency: 'monthly' }, 'Monthly'],
    [{ frequency: 'weekly', interval: 2 }, 'Every 2 weeks'],
    [{ frequency: 'daily', interval: '3' }, 'Every 3 days'],
    [null, 'Repeating'],
  ])('recurrenceLabel(%j) is %s', (rule, label) => {
    expect(recurrenceLabel(rule)).toBe(label);
  });

  it('clears the whole schedule', () => {
    expect(clearedSchedule).toEqual({
      due: '',
      dueTime: '',
      reminderAt: '',
      snoozedUntil: '',
      lastNotifiedAt: '',
      reminderEnabled: false,
      recurrence: null,
    });
  });
});
