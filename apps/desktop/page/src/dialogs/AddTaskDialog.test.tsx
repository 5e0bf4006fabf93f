import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AddTaskDialog } from './AddTaskDialog';
import { deferred } from './testing';

afterEach(cleanup);

const titleField = () => screen.getByRole('textbox', { name: 'Task' }) as HTMLInputElement;
const dueField = () => screen.getByLabelText('Due date (optional)') as HTMLInputElement;

describe('AddTaskDialog', () => {
  it('names the quadrant and hands over the trimmed fields', async () => {
    const onSave = vi.fn();
    render(<AddTaskDialog quadrant={2} onSave={onSave} onClose={vi.fn()} />);
    expect(
      screen.getByRole('dialog', { name: 'Add Task to Q2: Not Urgent & Important' }),
    ).toBeTruthy();
    expect(screen.getByText('Schedule').className).toBe('dialog-subtitle');
    await waitFor(() => expect(document.activeElement).toBe(titleField()));
    expect(titleField().placeholder).toBe('What needs to be done?');
    fireEvent.change(titleField(), { target: { value: '  Book dentist ' } });
    fireEvent.change(dueField(), { target: { value: '2026-04-02' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add task' }));
    expect(onSave).toHaveBeenCalledWith({
      title: 'Book dentist',
      quadrant: 2,
      due: '2026-04-02',
      notes: '',
      source: 'manual',
    });
  });

  it('does nothing for a title of blanks, on Enter or on the button', async () => {
    const user = userEvent.setup();
    const onSave = vi.fn();
    render(<AddTaskDialog onSave={onSave} onClose={vi.fn()} />);
    expect(screen.getByRole('dialog', { name: 'Add Task to Q1: Urgent & Important' })).toBeTruthy();
    await user.type(titleField(), '    {Enter}');
    fireEvent.click(screen.getByRole('button', { name: 'Add task' }));
    expect(onSave).not.toHaveBeenCalled();
    await user.type(titleField(), 'x{Enter}');
    expect(onSave).toHaveBeenCalledWith(expect.objectContaining({ title: 'x', due: '' }));
  });

  it('disables everything and cannot be closed while adding', async () => {
    const pending = deferred();
    const onClose = vi.fn();
    render(<AddTaskDialog onSave={() => pending.promise} onClose={onClose} />);
    fireEvent.change(titleField(), { target: { value: 'x' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add task' }));
    expect((screen.getByRole('button', { name: 'Adding...' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    expect(titleField().disabled).toBe(true);
    expect(dueField().disabled).toBe(true);
    expect(screen.queryByRole('button', { name: /^Close/ })).toBeNull();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => pending.resolve());
    expect(titleField().disabled).toBe(false);
  });
});
