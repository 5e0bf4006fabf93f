import { normalizeTask, type Task } from '@quillmark/core';
import { act } from '@testing-library/react';
import { vi } from 'vitest';

export const FIXED_NOW = '2025-03-12T10:00:00.000Z';

export function task(fields: Record<string, unknown>): Task {
  return normalizeTask({ status: 'active', ...fields }, () => new Date(FIXED_NOW));
}

/** Every row and board callback as a mock. */
export function boardCallbacks() {
  return {
    onBeginAdd: vi.fn(),
    onCancelAdd: vi.fn(),
    onAdd: vi.fn(async () => true),
    onReorder: vi.fn(async () => ({ applied: false })),
    onComplete: vi.fn(),
    onDelete: vi.fn(),
    onDate: vi.fn(),
    onNotesChange: vi.fn(),
    onToggleNotes: vi.fn(),
    onRequestEdit: vi.fn(),
    onEditDone: vi.fn(),
    onContextMenu: vi.fn(),
    onTagClick: vi.fn(),
  };
}

/** Dispatches a pointer event (jsdom has no PointerEvent) at a target. */
export function pointer(
  type: 'pointerdown' | 'pointermove' | 'pointerup' | 'pointercancel',
  target: EventTarget,
  {
    x,
    y,
    pointerId = 1,
    button = 0,
  }: { x: number; y: number; pointerId?: number; button?: number },
): MouseEvent {
  const event = new MouseEvent(type, {
    bubbles: true,
    cancelable: true,
    clientX: x,
    clientY: y,
    button,
  });
  Object.defineProperty(event, 'pointerId', { value: pointerId });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

/** Gives an element a fixed box for layout reads. */
export function placeBox(element: Element, top: number, height: number, left = 0, width = 200) {
  element.getBoundingClientRect = () =>
    ({
      top,
      bottom: top + height,
      height,
      left,
      right: left + width,
      width,
      x: left,
      y: top,
      toJSON: () => ({}),
    }) as DOMRect;
}
