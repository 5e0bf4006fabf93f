import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NotesEditor } from './NotesEditor';
import { task } from './testing/viewFixtures';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const note = task({ id: 'n', title: 'Plan', notes: 'first' });

function setup(current = note) {
  const onNotesChange = vi.fn();
  const view = render(<NotesEditor task={current} onNotesChange={onNotesChange} />);
  const area = screen.getByRole('textbox', { name: 'Notes for Plan' }) as HTMLTextAreaElement;
  const type = (value: string) => fireEvent.change(area, { target: { value } });
  return { ...view, area, type, onNotesChange };
}

describe('NotesEditor', () => {
  it('saves what was typed and asks to close on Escape', () => {
    const onClose = vi.fn();
    const onNotesChange = vi.fn();
    render(<NotesEditor task={note} onNotesChange={onNotesChange} onClose={onClose} />);
    const area = screen.getByRole('textbox', { name: 'Notes for Plan' });
    fireEvent.change(area, { target: { value: 'first and more' } });
    const escape = fireEvent.keyDown(area, { key: 'Escape' });
    expect(escape).toBe(false);
    expect(onNotesChange).toHaveBeenCalledWith(note, 'first and more');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('saves 400 ms after the last keystroke', () => {
    const { area, type, onNotesChange } = setup();
    expect(area.value).toBe('first');
    expect(area.placeholder).toBe('Add notes...');
    type('first s');
    act(() => vi.advanceTimersByTime(300));
    type('first second');
    act(() => vi.advanceTimersByTime(399));
    expect(onNotesChange).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onNotesChange).toHaveBeenCalledTimes(1);
    expect(onNotesChange).toHaveBeenCalledWith(note, 'first second');
  });

  it('saves nothing when the same text is typed back', () => {
    const { type, onNotesChange } = setup();
    type('firs');
    type('first');
    act(() => vi.advanceTimersByTime(1000));
    expect(onNotesChange).not.toHaveBeenCalled();
  });

  it('saves at once when the field loses focus or the editor closes', () => {
    const first = setup();
    first.type('on blur');
    fireEvent.blur(first.area);
    expect(first.onNotesChange).toHaveBeenCalledWith(note, 'on blur');
    act(() => vi.advanceTimersByTime(1000));
    expect(first.onNotesChange).toHaveBeenCalledTimes(1);
    cleanup();
    const second = setup();
    second.type('closed quickly');
    second.unmount();
    expect(second.onNotesChange).toHaveBeenCalledWith(note, 'closed quickly');
  });

  it('takes outside changes only while nothing typed is pending', () => {
    const { area, type, rerender, onNotesChange } = setup();
    rerender(<NotesEditor task={{ ...note, notes: 'from disk' }} onNotesChange={onNotesChange} />);
    expect(area.value).toBe('from disk');
    type('mine');
    const latest = { ...note, notes: 'undo' };
    rerender(<NotesEditor task={latest} onNotesChange={onNotesChange} />);
    expect(area.value).toBe('mine');
    act(() => vi.advanceTimersByTime(400));
    expect(onNotesChange).toHaveBeenCalledWith(latest, 'mine');
  });
});
