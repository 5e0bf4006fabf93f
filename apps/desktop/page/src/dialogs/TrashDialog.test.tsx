import type { Task } from '@quillmark/core';
import type { TrashItem } from '@quillmark/markdown-store';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TrashDialog } from './TrashDialog';

afterEach(cleanup);

const item = (name: string, task: Partial<Task> | null, error = ''): TrashItem =>
  ({
    name,
    content: '',
    deletedAt: task ? '2025-03-01T14:05:00.000Z' : '',
    task: task as Task | null,
    error,
  }) as unknown as TrashItem;

function deferred() {
  let resolve!: () => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe('TrashDialog', () => {
  it('lists readable and unreadable entries, and offers Restore only for tasks not live', async () => {
    const entries = [
      item('a--deleted-1.md', { id: 'a', title: 'Alpha', quadrant: 1 }),
      item('b--deleted-1.md', { id: 'b', title: 'Beta', quadrant: 2 }),
      item('junk--deleted-1.md', null, 'Task file is missing YAML frontmatter.'),
    ];
    render(
      <TrashDialog
        listTrash={async () => entries}
        onRestore={vi.fn()}
        liveTaskIds={['b']}
        onClose={vi.fn()}
      />,
    );
    expect(screen.getByText('Reading the trash...')).toBeTruthy();
    expect(await screen.findByText('Alpha')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Restore Alpha' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Restore Beta' })).toBeNull();
    expect(screen.getByText('Already in your tasks')).toBeTruthy();
    expect(screen.getByText('junk--deleted-1.md')).toBeTruthy();
    expect(
      screen.getByText(
        'This file is not a task the app can read: Task file is missing YAML frontmatter.',
      ),
    ).toBeTruthy();
    expect(screen.getByText(/^Do First · Deleted /)).toBeTruthy();
  });

  it('disables every Restore button and closing while a restore runs, then reloads', async () => {
    const entries = [
      item('a--deleted-1.md', { id: 'a', title: 'Alpha', quadrant: 1 }),
      item('b--deleted-1.md', { id: 'b', title: 'Beta', quadrant: 2 }),
    ];
    const listTrash = vi
      .fn()
      .mockResolvedValueOnce(entries)
      .mockResolvedValueOnce(entries.slice(1));
    const pending = deferred();
    const onClose = vi.fn();
    render(
      <TrashDialog
        listTrash={listTrash}
        onRestore={() => pending.promise}
        liveTaskIds={[]}
        onClose={onClose}
      />,
    );
    fireEvent.click(await screen.findByRole('button', { name: 'Restore Alpha' }));
    expect(screen.getByRole('button', { name: 'Restore Alpha' }).textContent).toBe('Restoring...');
    expect(
      (screen.getByRole('button', { name: 'Restore Beta' }) as HTMLButtonElement).disabled,
    ).toBe(true);
    expect((screen.getByRole('button', { name: 'Close' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => pending.resolve());
    await waitFor(() => expect(screen.queryByText('Alpha')).toBeNull());
    expect(listTrash).toHaveBeenCalledTimes(2);
    expect((screen.getByRole('button', { name: 'Close' }) as HTMLButtonElement).disabled).toBe(
      false,
    );
  });

  it('shows a refused restore and a failed listing on the problem line', async () => {
    const entries = [item('a--deleted-1.md', { id: 'a', title: 'Alpha', quadrant: 1 })];
    render(
      <TrashDialog
        listTrash={async () => entries}
        onRestore={async () =>
          Promise.reject('Another task file is already where “Alpha” goes back to.')
        }
        liveTaskIds={[]}
        onClose={vi.fn()}
      />,
    );
    fireEvent.click(await screen.findByRole('button', { name: 'Restore Alpha' }));
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Another task file is already where “Alpha” goes back to.',
    );
    expect(screen.getByText('Alpha')).toBeTruthy();
    cleanup();

    render(
      <TrashDialog
        listTrash={async () => Promise.reject({})}
        onRestore={vi.fn()}
        liveTaskIds={[]}
        onClose={vi.fn()}
      />,
    );
    expect((await screen.findByRole('alert')).textContent).toBe('The trash could not be read.');
    expect(screen.getByText('The trash is empty.')).toBeTruthy();
  });
});
