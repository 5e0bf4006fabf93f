import { describe, expect, it } from 'vitest';
import { defaultTranslator } from '../texts';
import { doneDayLabel, dueGroups } from './listGroups';

describe('dueGroups', () => {
  it('counts an unknown bucket as the next seven days and keeps ties in their order', () => {
    const tasks = [
      { id: 'x', due: '2025-03-15', dueTime: '', dueBucket: 'someday' },
      { id: 'y', due: '2025-03-14', dueTime: '', dueBucket: 'next_7_days' },
      { id: 'z', due: '2025-03-14', dueTime: '', dueBucket: 'next_7_days' },
      { id: 'w', due: '2025-03-14', dueTime: '23:00', dueBucket: 'next_7_days' },
    ];
    const groups = dueGroups(tasks, defaultTranslator);
    expect(groups.map((g) => g.label)).toEqual(['Next 7 days']);
    expect(groups[0].tasks.map((t) => t.id)).toEqual(['w', 'y', 'z', 'x']);
  });
});

describe('doneDayLabel', () => {
  it.each([
    ['2025-03-12', 'Today'],
    ['2025-03-11', 'Yesterday'],
    ['2025-01-02', 'Thu, Jan 02'],
    ['2024-03-12', 'Mar 12, 2024'],
  ])('%s reads %j', (day, label) => {
    expect(doneDayLabel(day, '2025-03-12', defaultTranslator)).toBe(label);
  });
});
