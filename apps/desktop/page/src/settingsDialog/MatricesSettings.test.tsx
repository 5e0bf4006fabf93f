import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SettingsDialogProps } from './settingsDialogTypes';
import { renderSettings } from './settingsDialogFixture';

afterEach(cleanup);

const profiles = [
  { id: 'general', name: 'General', template: 'general', createdAt: '' },
  { id: 'work', name: 'Work', template: 'work', createdAt: '' },
  { id: 'home', name: 'Home', template: 'custom', createdAt: '' },
];

function renderMatrices(overrides: Partial<SettingsDialogProps> = {}) {
  return renderSettings({
    initialTab: 'matrices',
    matrixProfiles: profiles,
    matrixTaskCounts: { general: 1, work: 3 },
    ...overrides,
  });
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('Matrices tab', () => {
  it('lists each space with its count; general has no Delete', () => {
    renderMatrices();
    const list = screen.getByRole('list', { name: 'Matrices' });
    const rows = within(list).getAllByRole('listitem');
    expect(rows.map((row) => row.querySelector('.settings-matrix-name')?.textContent)).toEqual([
      'General',
      'Work',
      'Home',
    ]);
    expect(rows.map((row) => row.querySelector('.settings-matrix-count')?.textContent)).toEqual([
      '1 task',
      '3 tasks',
      '0 tasks',
    ]);
    expect(screen.queryByRole('button', { name: 'Delete General' })).toBeNull();
    expect(button('Delete Work')).toBeTruthy();
    expect(button('Rename General')).toBeTruthy();
  });

  it('renames with the trimmed name', () => {
    const { props } = renderMatrices();
    fireEvent.click(button('Rename Work'));
    const field = screen.getByRole('textbox', { name: 'New name for Work' }) as HTMLInputElement;
    expect(field.value).toBe('Work');
    expect(field.maxLength).toBe(40);
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: '  Office  ' } });
    fireEvent.click(button('Save'));
    expect(props.onRenameMatrix).toHaveBeenCalledWith('work', 'Office');
    expect(screen.queryByRole('textbox')).toBeNull();
  });

  it('keeps the form and shows a problem for an empty name', () => {
    const { props } = renderMatrices();
    fireEvent.click(button('Rename Work'));
    fireEvent.change(screen.getByRole('textbox'), { target: { value: '   ' } });
    fireEvent.click(button('Save'));
    expect(screen.getByRole('alert').textContent).toBe('A matrix needs a name.');
    expect(screen.getByRole('textbox')).toBeTruthy();
    expect(props.onRenameMatrix).not.toHaveBeenCalled();
    fireEvent.click(button('Rename General'));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('Escape in the rename field cancels the rename and leaves the dialog open', () => {
    const { props } = renderMatrices();
    fireEvent.click(button('Rename Work'));
    fireEvent.keyDown(screen.getByRole('textbox'), { key: 'Escape' });
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(props.onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('dialog', { name: 'Settings' })).toBeTruthy();
  });

  it('starting a delete ends a rename', () => {
    renderMatrices();
    fireEvent.click(button('Rename Work'));
    fireEvent.click(button('Delete Home'));
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(screen.getByRole('group', { name: 'Delete Home' })).toBeTruthy();
  });

  it('deletes a space with tasks into the chosen target', async () => {
    const { props } = renderMatrices();
    fireEvent.click(button('Delete Work'));
    const form = screen.getByRole('group', { name: 'Delete Work' });
    expect(within(form).getByText('Move its 3 tasks to')).toBeTruthy();
    const target = within(form).getByRole('button', { name: 'Move tasks to' });
    expect(target.textContent).toContain('General');
    fireEvent.click(target);
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual([
      'General',
      'Home',
    ]);
    fireEvent.click(screen.getByRole('option', { name: 'Home' }));
    fireEvent.click(within(form).getByRole('button', { name: 'Delete Work' }));
    expect(props.onDeleteMatrix).toHaveBeenCalledWith('work', 'home');
    await waitFor(() => expect(screen.queryByRole('group', { name: 'Delete Work' })).toBeNull());
  });

  it('a space without tasks says so and offers no target', () => {
    renderMatrices();
    fireEvent.click(button('Delete Home'));
    const form = screen.getByRole('group', { name: 'Delete Home' });
    expect(within(form).getByText('Home has no tasks.')).toBeTruthy();
    expect(within(form).queryByRole('button', { name: 'Move tasks to' })).toBeNull();
  });

  it.each([
    ['answers false', async () => false],
    ['fails', async () => Promise.reject(new Error('disk'))],
  ])('keeps the form with a problem when the delete %s', async (_, onDeleteMatrix) => {
    renderMatrices({ onDeleteMatrix: vi.fn(onDeleteMatrix) });
    fireEvent.click(button('Delete Work'));
    const form = screen.getByRole('group', { name: 'Delete Work' });
    fireEvent.click(within(form).getByRole('button', { name: 'Delete Work' }));
    expect(await screen.findByRole('alert')).toBeTruthy();
    expect(screen.getByRole('alert').textContent).toBe(
      'The matrix was not deleted because its tasks could not be moved. Nothing was changed.',
    );
    expect(screen.getByRole('group', { name: 'Delete Work' })).toBeTruthy();
    await waitFor(() =>
      expect(
        (within(form).getByRole('button', { name: 'Delete Work' }) as HTMLButtonElement).disabled,
      ).toBe(false),
    );
  });

  it('disables the delete buttons while the delete runs', async () => {
    let finish!: (value: boolean) => void;
    const onDeleteMatrix = vi.fn(() => new Promise<boolean>((resolve) => (finish = resolve)));
    renderMatrices({ onDeleteMatrix });
    fireEvent.click(button('Delete Home'));
    const form = screen.getByRole('group', { name: 'Delete Home' });
    fireEvent.click(within(form).getByRole('button', { name: 'Delete Home' }));
    expect(
      (within(form).getByRole('button', { name: 'Cancel' }) as HTMLButtonElement).disabled,
    ).toBe(true);
    fireEvent.click(within(form).getByRole('button', { name: 'Delete Home' }));
    expect(onDeleteMatrix).toHaveBeenCalledTimes(1);
    finish(true);
    await waitFor(() => expect(screen.queryByRole('group')).toBeNull());
  });

  it('Escape in the delete form cancels it only', () => {
    const { props } = renderMatrices();
    fireEvent.click(button('Delete Home'));
    fireEvent.keyDown(screen.getByRole('button', { name: 'Cancel' }), { key: 'Escape' });
    expect(screen.queryByRole('group', { name: 'Delete Home' })).toBeNull();
    expect(props.onClose).not.toHaveBeenCalled();
  });
});
