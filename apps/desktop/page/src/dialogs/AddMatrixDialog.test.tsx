import type { MatrixProfile } from '@quillmark/core';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AddMatrixDialog } from './AddMatrixDialog';

afterEach(cleanup);

const GENERAL: MatrixProfile = {
  id: 'general',
  name: 'General',
  template: 'general',
  createdAt: '',
};
const WORK: MatrixProfile = { id: 'work', name: 'Work', template: 'work', createdAt: '' };
const nameField = () => screen.getByRole('textbox', { name: 'Matrix name' }) as HTMLInputElement;
const template = (name: string) => screen.getByRole('button', { name });
const create = () => screen.getByRole('button', { name: 'Create matrix' }) as HTMLButtonElement;
const warning = () =>
  screen.queryByText('Another matrix already has this name. Both will be kept, separately.');

describe('AddMatrixDialog', () => {
  it('starts with School, focused on the name, and creates a Work space untouched', async () => {
    const onSave = vi.fn();
    render(<AddMatrixDialog matrices={[GENERAL]} onSave={onSave} onClose={vi.fn()} />);
    await waitFor(() => expect(document.activeElement).toBe(nameField()));
    expect(screen.getAllByRole('button', { pressed: false }).map((b) => b.textContent)).toEqual([
      'Work',
      'Custom',
    ]);
    expect(template('School').getAttribute('aria-pressed')).toBe('true');
    expect(nameField().value).toBe('School');
    fireEvent.click(template('Work'));
    expect(template('Work').className).toBe('is-active');
    expect(nameField().value).toBe('Work');
    fireEvent.click(create());
    expect(onSave).toHaveBeenCalledWith({ name: 'Work', template: 'work' });
  });

  it('switches to Custom on typing, keeps the typed text across template changes', () => {
    render(<AddMatrixDialog matrices={[GENERAL]} onSave={vi.fn()} onClose={vi.fn()} />);
    fireEvent.change(nameField(), { target: { value: 'Side Project' } });
    expect(template('Custom').getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(template('School'));
    expect(nameField().value).toBe('School');
    fireEvent.click(template('Custom'));
    expect(nameField().value).toBe('Side Project');
  });

  it('refuses an empty custom name', () => {
    const onSave = vi.fn();
    render(<AddMatrixDialog matrices={[GENERAL]} onSave={onSave} onClose={vi.fn()} />);
    fireEvent.click(template('Custom'));
    expect(nameField().value).toBe('');
    expect(create().disabled).toBe(true);
    fireEvent.change(nameField(), { target: { value: '   ' } });
    expect(create().disabled).toBe(true);
    fireEvent.submit(nameField().form!);
    expect(onSave).not.toHaveBeenCalled();
  });

  it('warns about a name already in use, without blocking', () => {
    const onSave = vi.fn();
    render(<AddMatrixDialog matrices={[GENERAL, WORK]} onSave={onSave} onClose={vi.fn()} />);
    expect(warning()).toBeNull();
    fireEvent.change(nameField(), { target: { value: ' work ' } });
    expect(template('Custom').getAttribute('aria-pressed')).toBe('true');
    expect(warning()!.className).toBe('settings-note is-warning');
    expect(create().disabled).toBe(false);
    fireEvent.click(create());
    expect(onSave).toHaveBeenCalledWith({ name: 'work', template: 'custom' });
    fireEvent.change(nameField(), { target: { value: 'general' } });
    expect(warning()).toBeTruthy();
  });
});
