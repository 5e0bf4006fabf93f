import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DeleteTaskDialog } from './DeleteTaskDialog';
import { deferred } from './testing';

afterEach(cleanup);

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('DeleteTaskDialog', () => {
  it('asks about the task, focuses Cancel, and names the trash only with a folder', async () => {
    const onClose = vi.fn();
    render(
      <DeleteTaskDialog task={{ title: '' }} hasTaskFolder onSave={vi.fn()} onClose={onClose} />,
    );
    expect(screen.getByRole('dialog', { name: 'Delete Task' })).toBeTruthy();
    expect(screen.getByText('Delete this task?').className).toBe('dialog-subtitle');
    expect(screen.getByText('Untitled Task').className).toBe('confirm-task-title');
    expect(
      screen.getByText(
        'Its file moves to the trash folder inside your task folder, and Ctrl+Z brings it back.',
      ),
    ).toBeTruthy();
    await waitFor(() => expect(document.activeElement).toBe(button('Cancel')));
    fireEvent.click(button('Cancel'));
    expect(onClose).toHaveBeenCalledTimes(1);
    cleanup();

    render(
      <DeleteTaskDialog
        task={{ title: 'Pay rent' }}
        hasTaskFolder={false}
        onSave={vi.fn()}
        onClose={vi.fn()}
      />,
    );
    expect(screen.getByText('Pay rent')).toBeTruthy();
    expect(screen.getByText('Ctrl+Z brings it back.')).toBeTruthy();
  });

  it.each([
    [false, false],
    [true, true],
  ])('hands over the "Don\'t ask again" box (ticked: %s)', (tick, expected) => {
    const onSave = vi.fn();
    render(
      <DeleteTaskDialog task={{ title: 'A' }} hasTaskFolder onSave={onSave} onClose={vi.fn()} />,
    );
    const box = screen.getByRole('checkbox', { name: "Don't ask again before deleting tasks" });
    expect((box as HTMLInputElement).checked).toBe(false);
    expect(box.closest('label')!.className).toBe('check-row confirm-option');
    if (tick) fireEvent.click(box);
    fireEvent.click(button('Delete'));
    expect(onSave).toHaveBeenCalledWith({ skipConfirmation: expected });
  });

  it('cannot be closed or used again while deleting, and stays open when the delete fails', async () => {
    const pending = deferred();
    const onSave = vi.fn(() => pending.promise);
    const onClose = vi.fn();
    render(
      <DeleteTaskDialog task={{ title: 'A' }} hasTaskFolder onSave={onSave} onClose={onClose} />,
    );
    fireEvent.click(button('Delete'));
    expect(button('Deleting...').disabled).toBe(true);
    expect(button('Cancel').disabled).toBe(true);
    expect((screen.getByRole('checkbox') as HTMLInputElement).disabled).toBe(true);
    expect(screen.queryByRole('button', { name: 'Close Delete Task' })).toBeNull();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    const layer = document.querySelector('.modal-layer')!;
    fireEvent.mouseDown(layer);
    fireEvent.click(layer);
    fireEvent.click(button('Deleting...'));
    expect(onClose).not.toHaveBeenCalled();
    expect(onSave).toHaveBeenCalledTimes(1);

    await act(async () => pending.reject(new Error('disk full')));
    expect(button('Delete').disabled).toBe(false);
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(onClose).not.toHaveBeenCalled();
  });
});
