import type { Quadrant } from '@quillmark/core';
import type { DropTarget } from './boardTypes';

const QUADRANT_NUMBER = /^[1-4]$/;

/** The drop target for a pointer at height `y` over `element` (the element under the pointer). */
export function dropTargetFrom(
  element: Element | null,
  y: number,
  draggedTaskId: string,
): DropTarget | null {
  const section = element?.closest('[data-quadrant]');
  if (!section) return null;
  const value = section.getAttribute('data-quadrant') ?? '';
  if (!QUADRANT_NUMBER.test(value)) return null;
  if (!Number.isFinite(y)) return null;
  const quadrant = Number(value) as Quadrant;
  const rows = Array.from(section.querySelectorAll<HTMLElement>('[data-task-id]')).filter((row) => {
    const id = row.getAttribute('data-task-id');
    return !!id && id !== draggedTaskId;
  });
  for (let index = 0; index < rows.length; index += 1) {
    const box = rows[index].getBoundingClientRect();
    if (y < box.top + box.height / 2) {
      return {
        destinationQuadrant: quadrant,
        destinationIndex: index,
        anchorTaskId: rows[index].getAttribute('data-task-id') ?? '',
        placement: 'before',
      };
    }
  }
  const last = rows[rows.length - 1];
  return {
    destinationQuadrant: quadrant,
    destinationIndex: rows.length,
    anchorTaskId: last ? (last.getAttribute('data-task-id') ?? '') : '',
    placement: last ? 'after' : 'empty',
  };
}

/** The drop target under the pointer, read from the document at this moment. */
export function dropTargetAt(
  x: number,
  y: number,
  draggedTaskId: string,
  doc: Document = document,
): DropTarget | null {
  if (!Number.isFinite(x) || !Number.isFinite(y)) return null;
  const element = typeof doc.elementFromPoint === 'function' ? doc.elementFromPoint(x, y) : null;
  return dropTargetFrom(element, y, draggedTaskId);
}
