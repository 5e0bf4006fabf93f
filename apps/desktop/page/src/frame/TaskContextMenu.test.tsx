import { generalProfile, normalizeTask } from '@quillmark/core';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TaskContextMenu } from './TaskContextMenu';

function setup() {
  const row = document.createElement('article');
  row.tabIndex = 0;
  row.dataset.taskId = 'a';
  document.body.appendChild(row);
  const task = normalizeTask({ id: 'a', title: 'Pay rent', quadrant: 1 });
  const onAction = vi.fn();
  const onClose = vi.fn();
  render(
    <TaskContextMenu
      menu={{ x: 20, y: 30, task, anchor: row }}
      profiles={[generalProfile()]}
      onAction={onAction}
      onClose={onClose}
    />,
  );
  return { row, onAction, onClose, items: screen.getAllByRole('menuitem') };
}

describe('TaskContextMenu', () => {
  afterEach(() => {
    cleanup();
    document.body.innerHTML = '';
  });

  it('is named after the task and focuses its first entry', () => {
    const { items } = setup();
    expect(screen.getByRole('menu', { name: 'Actions for Pay rent' })).toBeTruthy();
    expect(document.activeElement).toBe(items[0]);
  });

  it('moves the focus with the arrows, wrapping, and with Home and End', () => {
    const { items } = setup();
    const menu = screen.getByRole('menu');
    fireEvent.keyDown(menu, { key: 'ArrowUp' });
    expect(document.activeElement).toBe(items[items.length - 1]);
    fireEvent.keyDown(menu, { key: 'ArrowDown' });
    expect(document.activeElement).toBe(items[0]);
    fireEvent.keyDown(menu, { key: 'End' });
    expect(document.activeElement?.textContent).toBe('Delete');
    fireEvent.keyDown(menu, { key: 'Home' });
    expect(document.activeElement?.textContent).toBe('Edit');
  });

  it.each(['Escape', 'Tab'])('%s closes and hands the focus back to the row', (key) => {
    const { row, onClose } = setup();
    fireEvent.keyDown(screen.getByRole('menu'), { key });
    expect(onClose).toHaveBeenCalled();
    expect(document.activeElement).toBe(row);
  });

  it('focuses the row before a move runs, but not before Edit', () => {
    const { row, onAction } = setup();
    let focusedAtAction: Element | null = null;
    onAction.mockImplementation(() => (focusedAtAction = document.activeElement));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Move to Q3 Delegate' }));
    expect(focusedAtAction).toBe(row);
    expect(onAction).toHaveBeenLastCalledWith(
      'moveQuadrant',
      expect.objectContaining({ quadrant: 3 }),
    );
    (screen.getAllByRole('menuitem')[0] as HTMLElement).focus();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Edit' }));
    expect(focusedAtAction).not.toBe(row);
  });
});
