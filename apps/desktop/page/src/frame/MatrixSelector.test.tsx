import type { MatrixProfile } from '@quillmark/core';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MatrixSelector } from './MatrixSelector';

afterEach(cleanup);

const PROFILES: MatrixProfile[] = [
  { id: 'general', name: 'General', template: 'general', createdAt: '' },
  { id: 'school', name: 'School', template: 'school', createdAt: '2026-01-01T00:00:00.000Z' },
  { id: 'side', name: '', template: 'custom', createdAt: '2026-01-02T00:00:00.000Z' },
];

function renderSelector(activeId = 'school') {
  const onSelect = vi.fn();
  const onAdd = vi.fn();
  render(
    <MatrixSelector profiles={PROFILES} activeId={activeId} onSelect={onSelect} onAdd={onAdd} />,
  );
  return { onSelect, onAdd, trigger: screen.getByRole('button', { name: 'Active matrix' }) };
}

describe('MatrixSelector', () => {
  it('is the page dropdown, not a native select, showing the active matrix', () => {
    const { trigger } = renderSelector();
    expect(document.querySelector('select')).toBeNull();
    expect(trigger.closest('.dropdown-select')).not.toBeNull();
    expect(trigger.getAttribute('aria-haspopup')).toBe('listbox');
    expect(trigger.textContent).toBe('School');
    expect(screen.getByRole('group', { name: 'Matrix spaces' })).toBeTruthy();
  });

  it('lists every matrix by its display name, falling back to the id', () => {
    const { trigger } = renderSelector();
    fireEvent.click(trigger);
    const names = screen.getAllByRole('option').map((option) => option.textContent);
    expect(names).toEqual(['General', 'School', 'side']);
  });

  it('selects a matrix by keyboard and hands back its id', () => {
    const { trigger, onSelect } = renderSelector('general');
    fireEvent.keyDown(trigger, { key: 'ArrowDown' });
    fireEvent.keyDown(screen.getByRole('option', { name: 'School' }), { key: 'Enter' });
    expect(onSelect).toHaveBeenCalledWith('school');
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('keeps the add button beside it', () => {
    const { onAdd } = renderSelector();
    fireEvent.click(screen.getByRole('button', { name: 'Add a matrix' }));
    expect(onAdd).toHaveBeenCalledOnce();
  });
});
