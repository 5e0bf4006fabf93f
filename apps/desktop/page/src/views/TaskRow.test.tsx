import type { Task } from '@quillmark/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TaskRow, type TaskRowProps } from './TaskRow';
import { boardCallbacks, placeBox, task } from './testing/viewFixtures';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const base = task({
  id: 't1',
  title: 'Write report',
  quadrant: 1,
  due: '2025-03-13',
  tags: ['work', 'q1'],
  priority: 'high',
  recurrence: { frequency: 'weekly', interval: 1 },
});

function renderRow(props: Partial<TaskRowProps> = {}, fields: Partial<Task> = {}) {
  const callbacks = boardCallbacks();
  const current = { ...base, ...fields };
  const all: TaskRowProps = {
    task: current,
    quadrant: 1,
    editing: false,
    notesOpen: false,
    today: '2025-03-12',
    repeatIndicator: 'glyph',
    ...callbacks,
    ...props,
  };
  const view = render(<TaskRow {...all} />);
  const row = view.container.querySelector('article') as HTMLElement;
  const rerender = (more: Partial<TaskRowProps>) => view.rerender(<TaskRow {...all} {...more} />);
  return { ...view, row, callbacks: { ...callbacks, ...props }, rerender, task: current };
}

describe('TaskRow', () => {
  it('closes the notes with Escape and gives the focus back to the row', () => {
    const { row, callbacks } = renderRow({ notesOpen: true });
    const area = screen.getByRole('textbox', { name: 'Notes for Write report' });
    area.focus();
    fireEvent.keyDown(area, { key: 'Escape' });
    expect(callbacks.onToggleNotes).toHaveBeenCalledWith('t1');
    expect(document.activeElement).toBe(row);
  });

  it('puts the caret into notes the person opens, and Escape on the row closes them', () => {
    const { row, rerender, callbacks } = renderRow({}, { notes: 'Call first' });
    row.focus();
    rerender({ notesOpen: true });
    const area = screen.getByRole('textbox', {
      name: 'Notes for Write report',
    }) as HTMLTextAreaElement;
    expect(document.activeElement).toBe(area);
    expect(area.selectionStart).toBe('Call first'.length);
    row.focus();
    fireEvent.keyDown(row, { key: 'Escape' });
    expect(callbacks.onToggleNotes).toHaveBeenCalledWith('t1');
  });

  it('leaves the focus alone for notes that were open already', () => {
    const outside = document.createElement('button');
    document.body.append(outside);
    outside.focus();
    renderRow({ notesOpen: true });
    expect(document.activeElement).toBe(outside);
    outside.remove();
  });

  it('describes itself for keyboard and screen-reader users', () => {
    const { row } = renderRow();
    expect(row.className).toBe('task-row');
    expect(row.getAttribute('aria-label')).toBe('Write report');
    expect(row.getAttribute('data-task-id')).toBe('t1');
    expect(row.tabIndex).toBe(0);
    expect(row.getAttribute('draggable')).toBe('false');
    expect(row.style.getPropertyValue('--q')).toBe('var(--q1)');
    expect(row.getAttribute('aria-keyshortcuts')).toBe(
      'Shift+F10 ContextMenu F2 Delete Enter Alt+ArrowUp Alt+ArrowDown Alt+ArrowLeft Alt+ArrowRight Alt+Shift+ArrowUp Alt+Shift+ArrowDown',
    );
    const hint = document.getElementById(row.getAttribute('aria-describedby')!)!;
    expect(hint.textContent).toMatch(/^Reorder with Alt plus arrow keys/);
    expect(row.querySelector('.task-top-row')!.className).toBe('task-top-row is-draggable');
    expect(row.querySelector('.task-drag-grip')!.getAttribute('aria-hidden')).toBe('true');
  });

  it('shows priority, tags, the repeat glyph and the due pill', () => {
    const { row, callbacks, task: current } = renderRow();
    expect(row.querySelector('.task-priority-tag')!.textContent).toBe('High');
    const glyph = screen.getByRole('img', { name: 'Weekly' });
    expect(glyph.className).toBe('task-repeat-glyph');
    expect(row.querySelector('.task-repeat-pill')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Show tasks tagged work' }));
    expect(callbacks.onTagClick).toHaveBeenCalledWith('work');
    const due = screen.getByRole('button', {
      name: 'Change due date for Write report. Current due date: Tomorrow',
    });
    expect(due.className).toBe('hit-target due-pill tomorrow');
    fireEvent.click(due);
    expect(callbacks.onDate).toHaveBeenCalledWith(current);
    expect(callbacks.onToggleNotes).not.toHaveBeenCalled();
  });

  it('shows tags as text without a tag handler, and a placeholder without a due date', () => {
    const { row } = renderRow({ onTagClick: undefined, repeatIndicator: null }, { due: '' });
    expect(row.querySelectorAll('button.task-tag')).toHaveLength(0);
    expect([...row.querySelectorAll('span.task-tag')].map((t) => t.textContent)).toEqual([
      '#work',
      '#q1',
    ]);
    expect(row.querySelector('.task-repeat-glyph')).toBeNull();
    const placeholder = row.querySelector('.due-placeholder')!;
    expect(placeholder.className).toBe('due-pill due-placeholder');
    expect(placeholder.getAttribute('aria-hidden')).toBe('true');
  });

  it('names an unreadable due date by its description', () => {
    renderRow({}, { due: 'someday' });
    const pill = screen.getByRole('button', {
      name: 'Change due date for Write report. Current due date: someday, which is not a date the app can read',
    });
    expect(pill.className).toBe('hit-target due-pill unreadable');
  });

  it('handles its keys only when the row itself has focus', () => {
    const { row, callbacks, task: current } = renderRow();
    expect(fireEvent.keyDown(row, { key: 'F2' })).toBe(false);
    expect(callbacks.onRequestEdit).toHaveBeenCalledWith(current);
    fireEvent.keyDown(row, { key: 'Delete' });
    expect(callbacks.onDelete).toHaveBeenCalledWith(current);
    fireEvent.keyDown(row, { key: 'Enter' });
    expect(callbacks.onToggleNotes).toHaveBeenCalledWith('t1');
    expect(fireEvent.keyDown(row, { key: 'F2', ctrlKey: true })).toBe(true);
    fireEvent.keyDown(row.querySelector('.done-check')!, { key: 'Delete' });
    expect(callbacks.onDelete).toHaveBeenCalledTimes(1);
    expect(callbacks.onRequestEdit).toHaveBeenCalledTimes(1);
  });

  it('opens the context menu from the pointer and from the keyboard', () => {
    const { row, callbacks, task: current } = renderRow();
    placeBox(row, 100, 40, 50);
    expect(
      fireEvent.contextMenu(row.querySelector('.task-title')!, { clientX: 70, clientY: 110 }),
    ).toBe(false);
    expect(callbacks.onContextMenu).toHaveBeenLastCalledWith(
      expect.objectContaining({ clientX: 70, clientY: 110, currentTarget: row }),
      current,
    );
    fireEvent.keyDown(row, { key: 'F10', shiftKey: true });
    expect(callbacks.onContextMenu).toHaveBeenLastCalledWith(
      expect.objectContaining({ clientX: 66, clientY: 140 }),
      current,
    );
    fireEvent.keyDown(row, { key: 'ContextMenu' });
    expect(callbacks.onContextMenu).toHaveBeenCalledTimes(3);
  });

  it('toggles notes on a double click, but not in the notes field', () => {
    const { row, callbacks } = renderRow({ notesOpen: true });
    fireEvent.doubleClick(row.querySelector('.task-title')!);
    expect(callbacks.onToggleNotes).toHaveBeenCalledTimes(1);
    fireEvent.doubleClick(row.querySelector('textarea')!);
    expect(fireEvent.contextMenu(row.querySelector('textarea')!)).toBe(true);
    expect(callbacks.onToggleNotes).toHaveBeenCalledTimes(1);
    expect(callbacks.onContextMenu).not.toHaveBeenCalled();
  });

  describe('title editing', () => {
    it('focuses and selects the field, and Enter saves the trimmed new title', () => {
      const { callbacks, task: current } = renderRow({ editing: true });
      const input = screen.getByRole('textbox', {
        name: 'Edit task title: Write report',
      }) as HTMLInputElement;
      expect(document.activeElement).toBe(input);
      expect(input.selectionStart).toBe(0);
      expect(input.selectionEnd).toBe('Write report'.length);
      fireEvent.change(input, { target: { value: '  Write the report  ' } });
      fireEvent.keyDown(input, { key: 'Enter' });
      fireEvent.blur(input);
      expect(callbacks.onEditDone).toHaveBeenCalledTimes(1);
      expect(callbacks.onEditDone).toHaveBeenCalledWith(current, 'Write the report');
    });

    it.each([
      ['Escape', 'Something else', 'Write report'],
      ['Enter', '   ', 'Write report'],
      ['blur', 'Other title', 'Other title'],
    ])('%s with %j ends with %j', (how, typed, expected) => {
      const { callbacks } = renderRow({ editing: true });
      const input = screen.getByRole('textbox');
      fireEvent.change(input, { target: { value: typed } });
      if (how === 'blur') fireEvent.blur(input);
      else fireEvent.keyDown(input, { key: how });
      expect(callbacks.onEditDone).toHaveBeenCalledWith(expect.anything(), expected);
    });

    it('takes the new title when the task changes while editing', () => {
      const { rerender } = renderRow({ editing: true });
      const input = screen.getByRole('textbox') as HTMLInputElement;
      fireEvent.change(input, { target: { value: 'typed' } });
      rerender({ task: { ...base, title: 'Renamed elsewhere' } });
      expect(input.value).toBe('Renamed elsewhere');
    });
  });

  describe('completing', () => {
    it('waits 220 ms, completes once and returns to normal', async () => {
      vi.useFakeTimers();
      let finish!: () => void;
      const onComplete = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
      const { row, task: current } = renderRow({ onComplete });
      const check = screen.getByRole('button', { name: 'Mark Write report done' });
      fireEvent.click(check);
      fireEvent.click(check);
      expect(row.classList.contains('is-completing')).toBe(true);
      expect((check as HTMLButtonElement).disabled).toBe(true);
      act(() => vi.advanceTimersByTime(219));
      expect(onComplete).not.toHaveBeenCalled();
      act(() => vi.advanceTimersByTime(1));
      expect(onComplete).toHaveBeenCalledWith(current);
      await act(async () => finish());
      expect(row.classList.contains('is-completing')).toBe(false);
      expect(onComplete).toHaveBeenCalledTimes(1);
    });

    it('completes at once with reduced motion, and swallows a failure', async () => {
      vi.stubGlobal('matchMedia', (query: string) => ({ matches: query.includes('reduce') }));
      const onComplete = vi.fn(async () => {
        throw new Error('write failed');
      });
      const { row } = renderRow({ onComplete });
      fireEvent.click(screen.getByRole('button', { name: 'Mark Write report done' }));
      expect(onComplete).toHaveBeenCalledTimes(1);
      await act(async () => {});
      expect(row.classList.contains('is-completing')).toBe(false);
    });

    it('still completes when the row goes away during the delay', () => {
      vi.useFakeTimers();
      const onComplete = vi.fn();
      const { unmount } = renderRow({ onComplete });
      fireEvent.click(screen.getByRole('button', { name: 'Mark Write report done' }));
      unmount();
      expect(onComplete).toHaveBeenCalledTimes(1);
      vi.advanceTimersByTime(500);
      expect(onComplete).toHaveBeenCalledTimes(1);
    });
  });

  it('in the completed view offers reopening and deleting, with no drag and no F2', () => {
    const {
      row,
      callbacks,
      task: current,
    } = renderRow(
      { completedView: true, dragEnabled: false, quadrantTag: true, repeatIndicator: null },
      {
        completed: true,
        status: 'completed',
        completedAt: new Date(2025, 2, 12, 9, 5).toISOString(),
      },
    );
    expect(row.className).toBe('task-row is-static is-completed-view');
    expect(row.hasAttribute('aria-describedby')).toBe(false);
    expect(row.getAttribute('aria-keyshortcuts')).toBe('Shift+F10 ContextMenu F2 Delete Enter');
    expect(row.querySelector('.task-drag-grip')).toBeNull();
    expect(row.querySelector('.task-quadrant-tag')!.textContent).toBe('Do First');
    expect(row.querySelector('.completed-time')!.textContent).toBe('09:05 AM');
    const reopen = screen.getByRole('button', { name: 'Mark Write report not done' });
    expect(reopen.className).toBe('hit-target done-check is-done');
    expect(reopen.getAttribute('title')).toBe('Mark as not done');
    fireEvent.click(reopen);
    expect(callbacks.onComplete).toHaveBeenCalledWith(current);
    fireEvent.click(screen.getByRole('button', { name: 'Delete Write report' }));
    expect(callbacks.onDelete).toHaveBeenCalledWith(current);
    fireEvent.keyDown(row, { key: 'F2' });
    fireEvent.keyDown(row, { key: 'ArrowUp', altKey: true });
    expect(callbacks.onRequestEdit).not.toHaveBeenCalled();
    expect(callbacks.onToggleNotes).not.toHaveBeenCalled();
  });
});
