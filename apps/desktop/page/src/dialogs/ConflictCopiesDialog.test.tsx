import type { Task } from '@quillmark/core';
import type { ConflictCopy } from '@quillmark/markdown-store';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ConflictCopiesDialog } from './ConflictCopiesDialog';

afterEach(cleanup);

const copy = (
  path: string,
  task: Partial<Task> | null,
  live: Partial<Task> | null,
  differences: string[] = [],
  error = '',
) => ({ path, content: '', task, live, error, differences }) as unknown as ConflictCopy;

describe('ConflictCopiesDialog', () => {
  it('compares a copy with its live task field by field', async () => {
    const onKeepCopy = vi.fn(async () => undefined);
    const onKeepCurrent = vi.fn(async () => undefined);
    const item = copy(
      'Tasks/active/a.conflict-1.md',
      { id: 'a', title: 'Plan', quadrant: 1, notes: 'n'.repeat(300) },
      { id: 'a', title: 'Plan', quadrant: 2, notes: 'short' },
      ['quadrant', 'notes'],
    );
    render(
      <ConflictCopiesDialog
        listCopies={async () => [item]}
        onKeepCopy={onKeepCopy}
        onKeepCurrent={onKeepCurrent}
        onClose={vi.fn()}
      />,
    );
    const table = await screen.findByRole('table', { name: 'Differences for Plan' });
    const rows = within(table).getAllByRole('row');
    expect(rows.map((row) => row.textContent)).toEqual([
      'FieldCurrentThis copy',
      'QuadrantScheduleDo First',
      'Notesshort' + 'n'.repeat(240) + '…',
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Keep the copy of Plan' }));
    expect(onKeepCopy).toHaveBeenCalledWith(item);
  });

  it('shows the identical note and still offers both buttons', async () => {
    const item = copy(
      'Tasks/active/a.conflict-1.md',
      { id: 'a', title: 'Plan' },
      { id: 'a', title: 'Plan' },
    );
    render(
      <ConflictCopiesDialog
        listCopies={async () => [item]}
        onKeepCopy={vi.fn()}
        onKeepCurrent={vi.fn()}
        onClose={vi.fn()}
      />,
    );
    expect(
      await screen.findByText('The copy matches the task in every field shown here.'),
    ).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Keep the current Plan' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Keep the copy of Plan' })).toBeTruthy();
  });

  it('offers to restore a copy whose task is gone, and to trash an unreadable one', async () => {
    const gone = copy('Tasks/active/b.conflict-1.md', { id: 'b', title: 'Old' }, null);
    const broken = copy(
      'Tasks/active/c.conflict-1.md',
      null,
      null,
      [],
      'Task file is missing a frontmatter id.',
    );
    const onKeepCurrent = vi.fn(async () => Promise.reject(''));
    render(
      <ConflictCopiesDialog
        listCopies={async () => [gone, broken]}
        onKeepCopy={vi.fn()}
        onKeepCurrent={onKeepCurrent}
        onClose={vi.fn()}
      />,
    );
    expect(await screen.findByText('Its task is no longer in the folder.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Restore Old from its copy' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Move the copy of Old to the trash' })).toBeTruthy();
    expect(
      screen.getByText(
        'This file is not a task the app can read: Task file is missing a frontmatter id.',
      ),
    ).toBeTruthy();
    fireEvent.click(
      screen.getByRole('button', { name: 'Move Tasks/active/c.conflict-1.md to the trash' }),
    );
    expect((await screen.findByRole('alert')).textContent).toBe('That could not be done.');
  });

  it('says when there are no copies', async () => {
    render(
      <ConflictCopiesDialog
        listCopies={async () => []}
        onKeepCopy={vi.fn()}
        onKeepCurrent={vi.fn()}
        onClose={vi.fn()}
      />,
    );
    expect(await screen.findByText('There are no conflict copies.')).toBeTruthy();
  });
});
