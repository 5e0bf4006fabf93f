import { describe, expect, it } from 'vitest';
import { conflictValueText } from './conflictValueText';
import { deletedAtLabel } from './deletedAtLabel';

describe('conflictValueText', () => {
  it.each([
    ['quadrant', 2, 'Schedule'],
    ['quadrant', 7, ''],
    ['quadrant', '2', ''],
    ['completed', true, 'Yes'],
    ['completed', false, 'No'],
    ['tags', ['work', 'home'], '#work #home'],
    ['tags', [], ''],
    ['due', '', ''],
    ['due', null, ''],
    ['title', 'Plan', 'Plan'],
  ])('%s %j reads %j', (field, value, expected) => {
    expect(conflictValueText(field, value)).toBe(expected);
  });

  it('cuts a long value to 240 characters and an ellipsis', () => {
    const notes = 'n'.repeat(300);
    expect(conflictValueText('notes', notes)).toBe('n'.repeat(240) + '…');
    expect(conflictValueText('notes', 'n'.repeat(240))).toBe('n'.repeat(240));
  });
});

describe('deletedAtLabel', () => {
  it('shows the local date and time, and nothing for a missing or invalid time', () => {
    const at = new Date(2025, 2, 1, 14, 5).toISOString();
    expect(deletedAtLabel(at, undefined, 'en-US')).toBe('Deleted Mar 1, 2:05 PM');
    expect(deletedAtLabel('', undefined, 'en-US')).toBe('');
    expect(deletedAtLabel('not a time', undefined, 'en-US')).toBe('');
  });
});
