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
  const all = Array.from(section.querySelectorAll<HTMLElement>('[data-task-id]'));
  const dragged = all.find((row) => row.getAttribute('data-task-id') === draggedTaskId);
  const rows = all.filter((row) => {
    const id = row.getAttribute('data-task-id');
    return !!id && row !== dragged;
  });
  // A windowed list renders some rows only; each then tells its place in the whole list.
  const count = Number(section.querySelector('[data-row-count]')?.getAttribute('data-row-count'));
  const windowed = Number.isInteger(count) && count >= 0;
  const placeOf = (row: HTMLElement) => Number(row.getAttribute('data-row-index'));
  const draggedPlace = windowed && dragged ? placeOf(dragged) : Infinity;
  const indexOf = (row: HTMLElement, rendered: number) => {
    if (!windowed) return rendered;
    const place = placeOf(row);
    return place > draggedPlace ? place - 1 : place;
  };
  for (let index = 0; index < rows.length; index += 1) {
    const box = rows[index].getBoundingClientRect();
    if (y < box.top + box.height / 2) {
      return {
        destinationQuadrant: quadrant,
        destinationIndex: indexOf(rows[index], index),
        anchorTaskId: rows[index].getAttribute('data-task-id') ?? '',
        placement: 'before',
      };
    }
  }
  const last = rows[rows.length - 1];
  return {
    destinationQuadrant: quadrant,
    destinationIndex: windowed ? count - (dragged ? 1 : 0) : rows.length,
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
