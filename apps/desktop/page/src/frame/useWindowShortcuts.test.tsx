import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useWindowShortcuts, type WindowShortcutHandlers } from './useWindowShortcuts';

function setup(blocked = false) {
  const handlers: WindowShortcutHandlers = {
    quit: vi.fn(),
    openSettings: vi.fn(),
    newTask: vi.fn(),
    focusSearch: vi.fn(),
    undo: vi.fn(),
    redo: vi.fn(),
    escape: vi.fn(),
  };
  function Probe() {
    useWindowShortcuts(handlers, () => blocked);
    return <input aria-label="search" />;
  }
  const view = render(<Probe />);
  return { handlers, input: view.getByLabelText('search') };
}

function called(handlers: WindowShortcutHandlers) {
  return Object.entries(handlers)
    .filter(([, fn]) => (fn as ReturnType<typeof vi.fn>).mock.calls.length > 0)
    .map(([name]) => name);
}

describe('useWindowShortcuts', () => {
  afterEach(cleanup);

  it.each([
    [{ key: 'n', ctrlKey: true }, ['newTask']],
    [{ key: 'N', metaKey: true }, ['newTask']],
    [{ key: ',', ctrlKey: true }, ['openSettings']],
    [{ key: 'f', ctrlKey: true }, ['focusSearch']],
    [{ key: 'z', ctrlKey: true }, ['undo']],
    [{ key: 'Z', ctrlKey: true, shiftKey: true }, ['redo']],
    [{ key: 'y', ctrlKey: true }, ['redo']],
    [{ key: 'q', ctrlKey: true }, ['quit']],
    [{ key: 'q', ctrlKey: true, shiftKey: true }, []],
    [{ key: 'Escape', shiftKey: true }, ['escape']],
    [{ key: 'n' }, []],
  ])('on the window %j calls %j', (init, expected) => {
    const { handlers } = setup();
    const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
    window.dispatchEvent(event);
    expect(called(handlers)).toEqual(expected);
    expect(event.defaultPrevented).toBe(expected.length > 0 && init.key !== 'Escape');
  });

  it('ignores Ctrl+N typed in the search box but quits on Ctrl+Q there', () => {
    const { handlers, input } = setup();
    fireEvent.keyDown(input, { key: 'n', ctrlKey: true });
    fireEvent.keyDown(input, { key: 'Escape' });
    expect(called(handlers)).toEqual([]);
    fireEvent.keyDown(input, { key: 'q', ctrlKey: true });
    expect(called(handlers)).toEqual(['quit']);
  });

  it('does nothing at all while a dialog is shown, Ctrl+Q included', () => {
    const { handlers } = setup(true);
    for (const init of [
      { key: 'q', ctrlKey: true },
      { key: 'n', ctrlKey: true },
      { key: 'Escape' },
    ]) {
      fireEvent.keyDown(window, init);
    }
    expect(called(handlers)).toEqual([]);
  });
});
