import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TagsPriorityDialog } from './TagsPriorityDialog';
import { deferred } from './testing';

afterEach(cleanup);

const tagsField = () => screen.getByRole('textbox', { name: 'Tags' }) as HTMLInputElement;
const note = () => document.getElementById(tagsField().getAttribute('aria-describedby')!)!;

describe('TagsPriorityDialog', () => {
  it('starts from the task, focused on the tags, and describes what will be saved', async () => {
    render(
      <TagsPriorityDialog
        task={{ title: 'Plan trip', tags: ['travel', 'family'], priority: 'urgent' }}
        onSave={vi.fn()}
        onClose={vi.fn()}
      />,
    );
    expect(screen.getByRole('dialog', { name: 'Tags & priority' })).toBeTruthy();
    expect(screen.getByText('Plan trip')).toBeTruthy();
    await waitFor(() => expect(document.activeElement).toBe(tagsField()));
    expect(tagsField().value).toBe('travel, family');
    expect((screen.getByRole('radio', { name: 'Normal' }) as HTMLInputElement).checked).toBe(true);
    expect(screen.getAllByRole('radio').map((radio) => radio.getAttribute('value'))).toEqual([
      'low',
      'normal',
      'high',
    ]);
    expect(note().textContent).toBe(
      'Separate tags with commas or spaces. Saved as #travel #family.',
    );
    fireEvent.change(tagsField(), { target: { value: ' , #' } });
    expect(note().textContent).toBe('Separate tags with commas or spaces. No tags.');
  });

  it('parses the tags text the way it is saved', () => {
    const onSave = vi.fn();
    render(
      <TagsPriorityDialog
        task={{ title: 'A', tags: [], priority: 'low' }}
        onSave={onSave}
        onClose={vi.fn()}
      />,
    );
    fireEvent.change(tagsField(), { target: { value: 'Work, #work home,, home ##x' } });
    expect(note().textContent).toBe(
      'Separate tags with commas or spaces. Saved as #Work #home #x.',
    );
    fireEvent.click(screen.getByRole('radio', { name: 'High' }));
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(onSave).toHaveBeenCalledWith({ priority: 'high', tags: ['Work', 'home', 'x'] });
  });

  it('saves on Enter, then is busy and cannot be closed until the save ends', async () => {
    const user = userEvent.setup();
    const pending = deferred();
    const onSave = vi.fn(() => pending.promise);
    const onClose = vi.fn();
    render(
      <TagsPriorityDialog
        task={{ title: 'A', tags: ['one'], priority: 'high' }}
        onSave={onSave}
        onClose={onClose}
      />,
    );
    await waitFor(() => expect(document.activeElement).toBe(tagsField()));
    await user.keyboard('{Enter}');
    expect(onSave).toHaveBeenCalledWith({ priority: 'high', tags: ['one'] });
    expect((screen.getByRole('button', { name: 'Saving...' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    expect(tagsField().disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => pending.reject(new Error('no')));
    expect(tagsField().disabled).toBe(false);
    expect(tagsField().value).toBe('one');
  });
});
