import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { QuickAddDialog } from './QuickAddDialog';
import { deferred } from './testing';

afterEach(cleanup);

const at = (h: number, m: number, s: number) => () => new Date(2026, 2, 14, h, m, s);
const titleField = () => screen.getByRole('textbox', { name: 'Task' }) as HTMLInputElement;
const addButton = () => screen.getByRole('button', { name: 'Add task' }) as HTMLButtonElement;
const reminderField = () => screen.getByLabelText('Reminder time') as HTMLInputElement;

describe('QuickAddDialog', () => {
  it('starts in Do First with the reminder off, 30 minutes ahead, seconds dropped', async () => {
    render(<QuickAddDialog onSave={vi.fn()} onClose={vi.fn()} now={at(14, 50, 30)} />);
    await waitFor(() => expect(document.activeElement).toBe(titleField()));
    expect(titleField().placeholder).toBe('Capture a task...');
    const q1 = screen.getByRole('button', { name: 'Q1 Do First' });
    expect(q1.getAttribute('aria-pressed')).toBe('true');
    expect(q1.className).toBe('is-active');
    expect(screen.getByRole('button', { name: 'Q4 Eliminate' }).getAttribute('aria-pressed')).toBe(
      'false',
    );
    expect(reminderField().value).toBe('2026-03-14T15:20');
    expect(reminderField().disabled).toBe(true);
    expect(addButton().disabled).toBe(true);
  });

  it('hands over the trimmed title, the chosen quadrant and no reminder', () => {
    const onSave = vi.fn();
    render(<QuickAddDialog onSave={onSave} onClose={vi.fn()} now={at(14, 50, 30)} />);
    fireEvent.change(titleField(), { target: { value: '  Call the bank  ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Q3 Delegate' }));
    fireEvent.click(addButton());
    expect(onSave).toHaveBeenCalledWith({
      title: 'Call the bank',
      quadrant: 3,
      reminderEnabled: false,
      reminderAt: '',
      source: 'manual',
    });
  });

  it('hands over the reminder as a UTC instant, and an unreadable one as empty', async () => {
    const onSave = vi.fn();
    render(<QuickAddDialog onSave={onSave} onClose={vi.fn()} now={at(14, 50, 30)} />);
    fireEvent.change(titleField(), { target: { value: 'Call' } });
    fireEvent.click(screen.getByRole('checkbox', { name: 'Add reminder' }));
    expect(reminderField().disabled).toBe(false);
    fireEvent.click(addButton());
    expect(onSave).toHaveBeenLastCalledWith(
      expect.objectContaining({
        reminderEnabled: true,
        reminderAt: new Date(2026, 2, 14, 15, 20).toISOString(),
      }),
    );
    await act(async () => undefined);
    fireEvent.change(reminderField(), { target: { value: '' } });
    fireEvent.click(addButton());
    expect(onSave).toHaveBeenLastCalledWith(
      expect.objectContaining({ reminderEnabled: true, reminderAt: '' }),
    );
  });

  it('saves on Enter in the title, not with a blank title, and once while a save runs', async () => {
    const user = userEvent.setup();
    const pending = deferred();
    const onSave = vi.fn(() => pending.promise);
    const onClose = vi.fn();
    render(<QuickAddDialog onSave={onSave} onClose={onClose} />);
    await user.type(titleField(), '   {Enter}');
    expect(onSave).not.toHaveBeenCalled();
    await user.type(titleField(), 'Buy milk{Enter}');
    expect(onSave).toHaveBeenCalledTimes(1);
    await user.type(titleField(), '{Enter}');
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(titleField().disabled).toBe(false);
    await act(async () => pending.resolve());
    expect(onClose).not.toHaveBeenCalled();
    await user.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
