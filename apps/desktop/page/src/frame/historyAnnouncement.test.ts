import { describe, expect, it } from 'vitest';
import { historyAnnouncement } from './historyAnnouncement';

describe('historyAnnouncement', () => {
  it('names the one changed task, by its title after or else before the change', () => {
    expect(
      historyAnnouncement('undo', {
        changes: [{ before: { title: 'Old' }, after: { title: 'New' } }],
      }),
    ).toBe('Undid the change to “New”.');
    expect(
      historyAnnouncement('redo', { changes: [{ before: { title: 'Gone' }, after: null }] }),
    ).toBe('Redid the change to “Gone”.');
  });

  it.each([
    ['undo', 3, 'Undid changes to 3 tasks.'],
    ['redo', 2, 'Redid changes to 2 tasks.'],
    ['undo', 0, 'Undid changes to 0 tasks.'],
  ] as const)('%s of %i tasks', (kind, count, text) => {
    const changes = Array.from({ length: count }, (_, i) => ({
      before: null,
      after: { title: `T${i}` },
    }));
    expect(historyAnnouncement(kind, { changes })).toBe(text);
  });

  it('counts one task without a title in the singular form', () => {
    expect(historyAnnouncement('undo', [{ before: { title: '' }, after: { title: '' } }])).toBe(
      'Undid changes to 1 task.',
    );
  });
});
