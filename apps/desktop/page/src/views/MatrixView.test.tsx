import type { Quadrant, Task } from '@quillmark/core';
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MoveRequest, MoveResult } from './boardTypes';
import { MatrixView } from './MatrixView';
import { boardCallbacks, placeBox, pointer, task } from './testing/viewFixtures';

const a = task({ id: 'a', title: 'Alpha', quadrant: 1, position: 0 });
const b = task({ id: 'b', title: 'Beta', quadrant: 1, position: 1 });
const c = task({ id: 'c', title: 'Gamma', quadrant: 3, position: 0 });

function renderBoard(
  onReorder: (task: Task, request: MoveRequest) => Promise<MoveResult> = async () => ({
    applied: false,
  }),
  editingTaskId: string | null = null,
) {
  const callbacks = { ...boardCallbacks(), onReorder: vi.fn(onReorder) };
  const byQuadrant: Record<Quadrant, Task[]> = { 1: [a, b], 2: [], 3: [c], 4: [] };
  const view = render(
    <MatrixView
      quadrants={([1, 2, 3, 4] as Quadrant[]).map((quadrant) => ({
        quadrant,
        tasks: byQuadrant[quadrant],
      }))}
      inlineAddQuadrant={null}
      expandedNotes={new Set()}
      editingTaskId={editingTaskId}
      today="2025-03-12"
      {...callbacks}
    />,
  );
  const row = (id: string) => view.container.querySelector(`[data-task-id="${id}"]`) as HTMLElement;
  const liveRegion = () => view.container.querySelector('[aria-live="polite"]')!;
  return { ...view, row, liveRegion, callbacks };
}

beforeEach(() => {
  vi.stubGlobal('requestAnimationFrame', (fn: FrameRequestCallback) => setTimeout(() => fn(0), 0));
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('MatrixView', () => {
  it('lays out four quadrants in order and its own polite live region', () => {
    const { container, liveRegion } = renderBoard();
    const grid = container.querySelector('section.matrix-grid')!;
    const quadrants = [...grid.querySelectorAll(':scope > section.quadrant')];
    expect(quadrants.map((q) => q.getAttribute('data-quadrant'))).toEqual(['1', '2', '3', '4']);
    expect(liveRegion().className).toBe('sr-only');
    expect(liveRegion().getAttribute('aria-atomic')).toBe('true');
  });

  it.each([
    [
      { key: 'ArrowUp', altKey: true },
      { direction: 'up', shiftKey: false },
    ],
    [
      { key: 'ArrowDown', altKey: true },
      { direction: 'down', shiftKey: false },
    ],
    [
      { key: 'ArrowLeft', altKey: true },
      { direction: 'left', shiftKey: false },
    ],
    [
      { key: 'ArrowRight', altKey: true },
      { direction: 'right', shiftKey: false },
    ],
    [
      { key: 'ArrowUp', altKey: true, shiftKey: true },
      { direction: 'up', shiftKey: true },
    ],
    [
      { key: 'ArrowDown', altKey: true, shiftKey: true },
      { direction: 'down', shiftKey: true },
    ],
  ])('asks for a keyboard move on %o', async (keys, expected) => {
    const { row, callbacks } = renderBoard();
    const event = fireEvent.keyDown(row('b'), keys);
    expect(event).toBe(false);
    await act(async () => {});
    expect(callbacks.onReorder).toHaveBeenCalledWith(b, { kind: 'keyboard', ...expected });
  });

  it('leaves keys alone inside the title field, without Alt and on controls', async () => {
    const { row, container, callbacks } = renderBoard(undefined, 'a');
    const input = container.querySelector('.task-edit-input')!;
    expect(fireEvent.keyDown(input, { key: 'ArrowUp', altKey: true })).toBe(true);
    expect(
      fireEvent.keyDown(row('b').querySelector('.done-check')!, { key: 'ArrowUp', altKey: true }),
    ).toBe(true);
    expect(fireEvent.keyDown(row('b'), { key: 'ArrowUp' })).toBe(true);
    expect(fireEvent.keyDown(row('b'), { key: 'ArrowUp', altKey: true, ctrlKey: true })).toBe(true);
    await act(async () => {});
    expect(callbacks.onReorder).not.toHaveBeenCalled();
  });

  it('announces an applied move, animates the row and focuses it again', async () => {
    vi.useFakeTimers();
    const moved = { ...b, position: 0 };
    const { row, liveRegion, callbacks } = renderBoard(async () => ({
      applied: true,
      task: moved,
    }));
    fireEvent.keyDown(row('b'), { key: 'ArrowUp', altKey: true });
    await act(async () => {});
    expect(callbacks.onReorder).toHaveBeenCalledTimes(1);
    expect(liveRegion().textContent).toBe('Moved Beta to position 1 in Do First.');
    expect(row('b').classList.contains('is-drop-animating')).toBe(true);
    await act(async () => {
      vi.advanceTimersByTime(20);
    });
    expect(document.activeElement).toBe(row('b'));
    const first = liveRegion().firstElementChild;
    fireEvent.keyDown(row('b'), { key: 'ArrowUp', altKey: true });
    await act(async () => {});
    // The same text again is a new element, so it is read again.
    expect(liveRegion().textContent).toBe('Moved Beta to position 1 in Do First.');
    expect(liveRegion().firstElementChild).not.toBe(first);
    await act(async () => {
      vi.advanceTimersByTime(300);
    });
    expect(row('b').classList.contains('is-drop-animating')).toBe(true);
    await act(async () => {
      vi.advanceTimersByTime(20);
    });
    expect(row('b').classList.contains('is-drop-animating')).toBe(false);
  });

  it('leaves the focus with a title the user edits while a keyboard move is saved', async () => {
    vi.useFakeTimers();
    let finish: (result: MoveResult) => void = () => {};
    const { row, rerender, callbacks } = renderBoard(
      () => new Promise<MoveResult>((resolve) => (finish = resolve)),
    );
    row('a').focus();
    fireEvent.keyDown(row('a'), { key: 'ArrowDown', altKey: true });
    rerender(
      <MatrixView
        quadrants={[
          { quadrant: 1, tasks: [a, b] },
          { quadrant: 2, tasks: [] },
          { quadrant: 3, tasks: [c] },
          { quadrant: 4, tasks: [] },
        ]}
        inlineAddQuadrant={null}
        expandedNotes={new Set()}
        editingTaskId="c"
        today="2025-03-12"
        {...callbacks}
      />,
    );
    const title = document.activeElement as HTMLInputElement;
    expect(title.className).toBe('task-edit-input');
    fireEvent.change(title, { target: { value: 'Gamma ha' } });
    await act(async () => finish({ applied: true, task: { ...a, position: 1 } }));
    await act(async () => {
      vi.advanceTimersByTime(20);
    });
    expect(document.activeElement).toBe(title);
    expect(title.value).toBe('Gamma ha');
    expect(callbacks.onEditDone).not.toHaveBeenCalled();
  });

  it('focuses the moved row once the board draws it in its new quadrant, however late', async () => {
    vi.useFakeTimers();
    const moved = { ...a, quadrant: 2 as Quadrant, position: 0 };
    const { row, rerender, callbacks } = renderBoard(async () => ({ applied: true, task: moved }));
    row('a').focus();
    fireEvent.keyDown(row('a'), { key: 'ArrowRight', altKey: true });
    await act(async () => {});
    await act(async () => {
      vi.advanceTimersByTime(50);
    });
    // The save has answered, but the board still shows the row in its old quadrant.
    expect(row('a').closest('[data-quadrant]')!.getAttribute('data-quadrant')).toBe('1');
    const oldRow = row('a');
    rerender(
      <MatrixView
        quadrants={[
          { quadrant: 1, tasks: [b] },
          { quadrant: 2, tasks: [moved] },
          { quadrant: 3, tasks: [c] },
          { quadrant: 4, tasks: [] },
        ]}
        inlineAddQuadrant={null}
        expandedNotes={new Set()}
        editingTaskId={null}
        today="2025-03-12"
        {...callbacks}
      />,
    );
    await act(async () => {
      vi.advanceTimersByTime(50);
    });
    expect(row('a').closest('[data-quadrant]')!.getAttribute('data-quadrant')).toBe('2');
    expect(row('a')).not.toBe(oldRow);
    expect(document.activeElement).toBe(row('a'));
  });

  it.each([
    ['saved', { applied: true, task: { ...a, quadrant: 2 as Quadrant, position: 0 } }],
    ['refused', { applied: false }],
  ])('keeps the focus on a row the board draws moved before the move is %s', async (_, answer) => {
    vi.useFakeTimers();
    let finish: (result: MoveResult) => void = () => {};
    const { row, rerender, callbacks } = renderBoard(
      () => new Promise<MoveResult>((resolve) => (finish = resolve)),
    );
    const board = (quadrants: Record<Quadrant, Task[]>) => (
      <MatrixView
        quadrants={([1, 2, 3, 4] as Quadrant[]).map((quadrant) => ({
          quadrant,
          tasks: quadrants[quadrant],
        }))}
        inlineAddQuadrant={null}
        expandedNotes={new Set()}
        editingTaskId={null}
        today="2025-03-12"
        {...callbacks}
      />
    );
    row('a').focus();
    fireEvent.keyDown(row('a'), { key: 'ArrowRight', altKey: true });
    // The board draws the move at once, while its save is under way.
    rerender(board({ 1: [b], 2: [{ ...a, quadrant: 2 }], 3: [c], 4: [] }));
    await act(async () => {
      vi.advanceTimersByTime(20);
    });
    expect(row('a').closest('[data-quadrant]')!.getAttribute('data-quadrant')).toBe('2');
    expect(document.activeElement).toBe(row('a'));
    if (!answer.applied) rerender(board({ 1: [a, b], 2: [], 3: [c], 4: [] }));
    await act(async () => finish(answer));
    await act(async () => {
      vi.advanceTimersByTime(20);
    });
    const place = answer.applied ? '2' : '1';
    expect(row('a').closest('[data-quadrant]')!.getAttribute('data-quadrant')).toBe(place);
    expect(document.activeElement).toBe(row('a'));
  });

  it('gives the focus to the next row once a completed row has gone', async () => {
    vi.useFakeTimers();
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: query.includes('reduce') }));
    const board = renderBoard();
    const props = (first: Task[]) => ({
      quadrants: [
        { quadrant: 1 as Quadrant, tasks: first },
        { quadrant: 2 as Quadrant, tasks: [] },
        { quadrant: 3 as Quadrant, tasks: [c] },
        { quadrant: 4 as Quadrant, tasks: [] },
      ],
      inlineAddQuadrant: null,
      expandedNotes: new Set<string>(),
      editingTaskId: null,
      today: '2025-03-12',
      ...board.callbacks,
    });
    board.callbacks.onComplete.mockImplementation(async () => {
      board.rerender(<MatrixView {...props([b])} />);
    });
    const check = board.row('a').querySelector('.done-check') as HTMLButtonElement;
    check.focus();
    await act(async () => void fireEvent.click(check));
    await act(async () => {
      vi.advanceTimersByTime(20);
    });
    expect(board.callbacks.onComplete).toHaveBeenCalledWith(a);
    expect(document.activeElement).toBe(board.row('b'));
  });

  it('announces nothing when the move is refused or fails', async () => {
    const refused = renderBoard(async () => ({ applied: false }));
    fireEvent.keyDown(refused.row('a'), { key: 'ArrowUp', altKey: true });
    await act(async () => {});
    expect(refused.liveRegion().textContent).toBe('');
    cleanup();
    const failing = renderBoard(async () => {
      throw new Error('disk full');
    });
    fireEvent.keyDown(failing.row('a'), { key: 'ArrowDown', altKey: true });
    await act(async () => {});
    expect(failing.liveRegion().textContent).toBe('');
    expect(failing.row('a').classList.contains('is-drop-animating')).toBe(false);
  });

  describe('pointer dragging', () => {
    function layout(view: ReturnType<typeof renderBoard>) {
      placeBox(view.row('a'), 100, 40);
      placeBox(view.row('b'), 140, 40);
      placeBox(view.row('c'), 400, 40);
      const q1 = view.container.querySelector('[data-quadrant="1"]')!;
      const q2 = view.container.querySelector('[data-quadrant="2"]')!;
      const q3 = view.container.querySelector('[data-quadrant="3"]')!;
      // The pointer's y picks the element under it: quadrant 1 above 300, 3 below, 2 at x > 500.
      document.elementFromPoint = (x: number, y: number) =>
        x > 500 ? q2 : y < 300 ? q1 : y < 600 ? q3 : document.body;
      return { q1, q2, q3 };
    }

    it('moves nothing for a press that stays within 6 px', async () => {
      const view = renderBoard();
      layout(view);
      pointer('pointerdown', view.row('a').querySelector('.task-title')!, { x: 10, y: 110 });
      pointer('pointermove', window, { x: 14, y: 114 });
      expect(document.querySelector('.task-drag-overlay')).toBeNull();
      pointer('pointerup', window, { x: 14, y: 114 });
      await act(async () => {});
      expect(view.callbacks.onReorder).not.toHaveBeenCalled();
    });

    it('shows the overlay and indicator while dragging and asks for a pointer move on release', async () => {
      const view = renderBoard(async () => ({
        applied: true,
        task: { ...a, quadrant: 3, position: 1 },
      }));
      const { q3 } = layout(view);
      pointer('pointerdown', view.row('a').querySelector('.task-title')!, { x: 10, y: 110 });
      pointer('pointermove', window, { x: 10, y: 130 });
      expect(view.row('a').classList.contains('is-dragging')).toBe(true);
      const overlay = document.querySelector('.task-drag-overlay') as HTMLElement;
      expect(overlay.getAttribute('aria-hidden')).toBe('true');
      expect(overlay.style.top).toBe('120px');
      pointer('pointermove', window, { x: 10, y: 500 });
      expect(q3.classList.contains('is-drop-target')).toBe(true);
      const stack = [...q3.querySelector('.task-stack')!.children].map((el) => el.className);
      expect(stack).toEqual([expect.stringContaining('task-row'), 'task-drop-indicator']);
      pointer('pointerup', window, { x: 10, y: 500 });
      await act(async () => {});
      expect(view.callbacks.onReorder).toHaveBeenCalledWith(a, {
        kind: 'pointer',
        destinationQuadrant: 3,
        destinationIndex: 1,
      });
      expect(document.querySelector('.task-drag-overlay')).toBeNull();
      expect(q3.classList.contains('is-drop-target')).toBe(false);
      expect(view.liveRegion().textContent).toBe('Moved Alpha to position 2 in Delegate.');
    });

    it('drops into an empty quadrant at index 0 and moves nothing outside the quadrants', async () => {
      const view = renderBoard();
      const { q2 } = layout(view);
      pointer('pointerdown', view.row('b'), { x: 10, y: 150 });
      pointer('pointermove', window, { x: 600, y: 150 });
      expect(q2.classList.contains('is-drop-target')).toBe(true);
      expect(q2.querySelector('.task-drop-indicator')).not.toBeNull();
      pointer('pointerup', window, { x: 600, y: 150 });
      await act(async () => {});
      expect(view.callbacks.onReorder).toHaveBeenLastCalledWith(b, {
        kind: 'pointer',
        destinationQuadrant: 2,
        destinationIndex: 0,
      });
      pointer('pointerdown', view.row('b'), { x: 10, y: 150 });
      pointer('pointermove', window, { x: 10, y: 700 });
      pointer('pointerup', window, { x: 10, y: 700 });
      await act(async () => {});
      expect(view.callbacks.onReorder).toHaveBeenCalledTimes(1);
    });

    it('ignores other pointers, buttons and a cancelled drag', async () => {
      const view = renderBoard();
      layout(view);
      pointer('pointerdown', view.row('a').querySelector('.done-check')!, { x: 10, y: 110 });
      pointer('pointerdown', view.row('a'), { x: 10, y: 110, button: 2 });
      pointer('pointermove', window, { x: 10, y: 200 });
      expect(document.querySelector('.task-drag-overlay')).toBeNull();
      pointer('pointerdown', view.row('a'), { x: 10, y: 110, pointerId: 7 });
      pointer('pointermove', window, { x: 10, y: 200, pointerId: 8 });
      expect(document.querySelector('.task-drag-overlay')).toBeNull();
      pointer('pointermove', window, { x: 10, y: 200, pointerId: 7 });
      expect(document.querySelector('.task-drag-overlay')).not.toBeNull();
      pointer('pointercancel', window, { x: 10, y: 200, pointerId: 7 });
      expect(document.querySelector('.task-drag-overlay')).toBeNull();
      pointer('pointerup', window, { x: 10, y: 200, pointerId: 7 });
      await act(async () => {});
      expect(view.callbacks.onReorder).not.toHaveBeenCalled();
    });
  });
});
