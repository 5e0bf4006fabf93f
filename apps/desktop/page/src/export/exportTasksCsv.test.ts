import { normalizeTask } from '@quillmark/core';
import { describe, expect, it } from 'vitest';
import { exportTasksCsv } from './exportTasksCsv';
import { exportTasksJson } from './exportTasksJson';
import { exportColumns, exportRecurrenceText, toExportRow } from './exportRow';

const HEADER =
  'id,title,quadrant,quadrant_name,matrix,status,due,due_time,reminder_at,recurrence,priority,tags,notes,created_at,updated_at,completed_at';

const profiles = [
  { id: 'general', name: 'General' },
  { id: 'work', name: 'Work' },
  { id: 'work', name: 'Office' },
];

const task = normalizeTask({
  id: 'a1',
  title: 'Plan "Q2", then =review',
  quadrant: 2,
  matrixId: 'work',
  due: '2025-03-12',
  dueTime: '09:30',
  reminderEnabled: true,
  reminderAt: '2025-03-12T08:00:00.000Z',
  recurrence: { frequency: 'weekly', interval: 2 },
  priority: 'high',
  tags: ['work', 'home'],
  notes: ' -first line\nsecond line',
  createdAt: '2025-03-01T08:00:00.000Z',
  updatedAt: '2025-03-02T08:00:00.000Z',
});

describe('export rows', () => {
  const names = new Map([['general', 'General']]);

  it.each([
    ['no rule', null, ''],
    ['daily', { frequency: 'daily', interval: 1 }, 'daily'],
    ['weekly, every 2', { frequency: 'weekly', interval: 2 }, 'every 2 weekly'],
    ['interval missing', { frequency: 'monthly' }, 'monthly'],
    ['interval zero', { frequency: 'weekly', interval: 0 }, 'weekly'],
    ['interval not a number', { frequency: 'weekly', interval: 'x' }, 'weekly'],
    ['no frequency', { interval: 3 }, ''],
  ])('recurrence text: %s', (_name, rule, text) => {
    expect(exportRecurrenceText(rule)).toBe(text);
  });

  it('reads status, reminder and matrix as exported', () => {
    const archivedDone = toExportRow(
      { ...task, completed: true, status: 'archived', reminderEnabled: false },
      names,
    );
    expect(archivedDone.status).toBe('completed');
    expect(archivedDone.reminder_at).toBe('');
    expect(archivedDone.matrix).toBe('work');
    expect(toExportRow({ ...task, matrixId: '', status: '' }, names)).toMatchObject({
      matrix: '',
      status: 'active',
    });
    expect(toExportRow({ ...task, quadrant: 7 as never }, names).quadrant_name).toBe('');
  });
});

describe('exportTasksCsv', () => {
  it('writes a byte-order mark, the header and CR LF ended, guarded and quoted lines', () => {
    const text = exportTasksCsv([task], profiles);
    expect(text.startsWith('\uFEFF' + HEADER + '\r\n')).toBe(true);
    expect(text.endsWith('\r\n')).toBe(true);
    const line = text.slice(1 + HEADER.length + 2, -2);
    expect(line).toBe(
      [
        'a1',
        '"Plan ""Q2"", then =review"',
        '2',
        'Schedule',
        'Office',
        'active',
        '2025-03-12',
        '09:30',
        '2025-03-12T08:00:00.000Z',
        'every 2 weekly',
        'high',
        '"work, home"',
        '"\' -first line\nsecond line"',
        '2025-03-01T08:00:00.000Z',
        '2025-03-02T08:00:00.000Z',
        '',
      ].join(','),
    );
  });

  it('holds only the header without tasks', () => {
    expect(exportTasksCsv([], profiles)).toBe('\uFEFF' + HEADER + '\r\n');
    expect(exportColumns.join(',')).toBe(HEADER);
  });
});

describe('exportTasksJson', () => {
  it('writes the format version, export time, matrices and rows in column order', () => {
    const text = exportTasksJson([task], profiles, new Date('2025-03-01T09:30:00Z'));
    expect(text.endsWith('}\n')).toBe(true);
    expect(text).toContain('\n  "schema_version": 1,\n');
    const parsed = JSON.parse(text);
    expect(Object.keys(parsed)).toEqual(['schema_version', 'exported_at', 'matrices', 'tasks']);
    expect(parsed.exported_at).toBe('2025-03-01T09:30:00.000Z');
    expect(parsed.matrices).toEqual(profiles);
    expect(Object.keys(parsed.tasks[0])).toEqual([...exportColumns]);
    expect(parsed.tasks[0]).toMatchObject({
      quadrant: 2,
      tags: ['work', 'home'],
      matrix: 'Office',
      title: 'Plan "Q2", then =review',
      notes: ' -first line\nsecond line',
    });
  });

  it('has an empty task list without tasks', () => {
    expect(JSON.parse(exportTasksJson([], profiles)).tasks).toEqual([]);
  });
});
