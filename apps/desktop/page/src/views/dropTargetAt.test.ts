import { afterEach, describe, expect, it } from 'vitest';
import { sameDropTarget, type DropTarget } from './boardTypes';
import { dropTargetAt, dropTargetFrom } from './dropTargetAt';
import { placeBox } from './testing/viewFixtures';

afterEach(() => {
  document.body.innerHTML = '';
});

// A quadrant with rows of 40 px from y = 100.
function quadrant(value: string, ids: string[]): HTMLElement {
  const section = document.createElement('section');
  section.setAttribute('data-quadrant', value);
  ids.forEach((id, i) => {
    const row = document.createElement('article');
    if (id) row.setAttribute('data-task-id', id);
    placeBox(row, 100 + i * 40, 40);
    section.appendChild(row);
  });
  document.body.appendChild(section);
  return section;
}

describe('dropTargetFrom', () => {
  it.each([
    [
      'above the first midpoint',
      119,
      { destinationIndex: 0, anchorTaskId: 'a', placement: 'before' },
    ],
    ['on the first midpoint', 120, { destinationIndex: 1, anchorTaskId: 'b', placement: 'before' }],
    [
      'in the second row, above its middle',
      150,
      { destinationIndex: 1, anchorTaskId: 'b', placement: 'before' },
    ],
    ['below every row', 400, { destinationIndex: 4, anchorTaskId: 'd', placement: 'after' }],
  ])('%s', (_name, y, expected) => {
    const section = quadrant('2', ['a', 'b', 'c', 'd']);
    expect(dropTargetFrom(section, y, 'x')).toEqual({ destinationQuadrant: 2, ...expected });
  });

  it('leaves the dragged row and rows without an id out of the count', () => {
    const section = quadrant('1', ['a', 'drag', '', 'b']);
    // Midpoints: a 120, drag 160 (skipped), unnamed 200 (skipped), b 240.
    expect(dropTargetFrom(section.children[1], 170, 'drag')).toEqual({
      destinationQuadrant: 1,
      destinationIndex: 1,
      anchorTaskId: 'b',
      placement: 'before',
    });
  });

  it('gives an empty placement in a quadrant holding only the dragged task', () => {
    const section = quadrant('4', ['only']);
    expect(dropTargetFrom(section, 110, 'only')).toEqual({
      destinationQuadrant: 4,
      destinationIndex: 0,
      anchorTaskId: '',
      placement: 'empty',
    });
  });

  it('counts from the places a windowed list gives its rendered rows', () => {
    // Rows 40, 41 (dragged), 42 and 43 of 100 are rendered.
    const section = quadrant('2', ['a', 'drag', 'b', 'c']);
    ['40', '41', '42', '43'].forEach((place, i) =>
      section.children[i].setAttribute('data-row-index', place),
    );
    const stack = document.createElement('div');
    stack.setAttribute('data-row-count', '100');
    section.appendChild(stack);
    const at = (y: number, dragged: string) => dropTargetFrom(section, y, dragged);
    expect(at(110, 'drag')).toMatchObject({ destinationIndex: 40, anchorTaskId: 'a' });
    expect(at(190, 'drag')).toMatchObject({ destinationIndex: 41, anchorTaskId: 'b' });
    expect(at(230, 'drag')).toMatchObject({ destinationIndex: 42, anchorTaskId: 'c' });
    expect(at(400, 'drag')).toMatchObject({ destinationIndex: 99, placement: 'after' });
    expect(at(190, 'other')).toMatchObject({ destinationIndex: 42, anchorTaskId: 'b' });
    expect(at(400, 'other')).toMatchObject({ destinationIndex: 100, anchorTaskId: 'c' });
  });

  it('finds no target outside a quadrant, in a bad quadrant or at a bad position', () => {
    const outside = document.createElement('div');
    document.body.appendChild(outside);
    expect(dropTargetFrom(outside, 10, 'x')).toBeNull();
    expect(dropTargetFrom(null, 10, 'x')).toBeNull();
    expect(dropTargetFrom(quadrant('5', ['a']), 10, 'x')).toBeNull();
    expect(dropTargetFrom(quadrant('1.5', ['a']), 10, 'x')).toBeNull();
    expect(dropTargetFrom(quadrant('3', ['a']), NaN, 'x')).toBeNull();
  });

  it('reads the element under the pointer from the document', () => {
    const section = quadrant('3', ['a']);
    const doc = { elementFromPoint: () => section } as unknown as Document;
    expect(dropTargetAt(5, 200, 'x', doc)?.placement).toBe('after');
    expect(dropTargetAt(Infinity, 200, 'x', doc)).toBeNull();
  });
});

describe('sameDropTarget', () => {
  const base: DropTarget = {
    destinationQuadrant: 1,
    destinationIndex: 2,
    anchorTaskId: 'a',
    placement: 'before',
  };
  it('compares all four fields, and two absent targets are equal', () => {
    expect(sameDropTarget(base, { ...base })).toBe(true);
    expect(sameDropTarget(null, null)).toBe(true);
    expect(sameDropTarget(base, null)).toBe(false);
    expect(sameDropTarget(null, base)).toBe(false);
    expect(sameDropTarget(base, { ...base, destinationQuadrant: 2 })).toBe(false);
    expect(sameDropTarget(base, { ...base, destinationIndex: 3 })).toBe(false);
    expect(sameDropTarget(base, { ...base, anchorTaskId: 'b' })).toBe(false);
    expect(sameDropTarget(base, { ...base, placement: 'after' })).toBe(false);
  });
});
