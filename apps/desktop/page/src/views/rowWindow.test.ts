import { describe, expect, it } from 'vitest';
import {
  OVERSCAN_ROWS,
  WINDOW_FROM_ROWS,
  groupPieces,
  itemIndex,
  rowSegments,
  visibleRange,
} from './rowWindow';

const view = (scrollTop: number, viewportHeight = 400) => ({
  scrollTop,
  viewportHeight,
  rowHeight: 40,
});

describe('visibleRange', () => {
  it.each([
    ['a short list whole', WINDOW_FROM_ROWS - 1, view(4000), 0, WINDOW_FROM_ROWS - 1],
    ['the top of a long list', 1000, view(0), 0, 10 + OVERSCAN_ROWS],
    ['the middle', 1000, view(4000), 100 - OVERSCAN_ROWS, 110 + OVERSCAN_ROWS],
    ['the end, cut to the count', 1000, view(39_800), 995 - OVERSCAN_ROWS, 1000],
    ['past the end', 1000, view(1e9), 1000, 1000],
    ['a broken scroll position as the top', 1000, view(Number.NaN), 0, 10 + OVERSCAN_ROWS],
  ])('%s', (_name, count, at, start, end) => {
    expect(visibleRange(count, at)).toEqual({ start, end });
  });
});

describe('rowSegments', () => {
  it('stands gaps in for the rows left out and keeps pinned rows in their place', () => {
    expect(rowSegments(100, { start: 40, end: 50 }, [3, 45, 50, 99, 120, -1])).toEqual([
      { kind: 'gap', rows: 3 },
      { kind: 'rows', from: 3, to: 4 },
      { kind: 'gap', rows: 36 },
      { kind: 'rows', from: 40, to: 51 },
      { kind: 'gap', rows: 48 },
      { kind: 'rows', from: 99, to: 100 },
    ]);
  });

  it('is one run for a whole list', () => {
    expect(rowSegments(5, { start: 0, end: 5 })).toEqual([{ kind: 'rows', from: 0, to: 5 }]);
  });
});

describe('groupPieces', () => {
  const sizes = Array.from({ length: 100 }, () => 9); // 1,000 items

  it('keeps the groups around the view and folds the others into gaps', () => {
    const pieces = groupPieces(sizes, view(4000));
    // Items 88..122 (ten rows each way around 100..110): groups 8 to 12.
    expect(pieces[0]).toEqual({ kind: 'gap', rows: 80 });
    expect(pieces.slice(1, 6).map((piece) => piece.kind === 'group' && piece.group)).toEqual([
      8, 9, 10, 11, 12,
    ]);
    expect(pieces[1]).toEqual({
      kind: 'group',
      group: 8,
      rows: [
        { kind: 'gap', rows: 7 },
        { kind: 'rows', from: 7, to: 9 },
      ],
    });
    expect(pieces[6]).toEqual({ kind: 'gap', rows: 870 });
  });

  it('keeps a pinned row far from the view with its group heading', () => {
    const pinned = itemIndex(sizes, 50, 4);
    const pieces = groupPieces(sizes, view(0), [pinned]);
    const group = pieces.find((piece) => piece.kind === 'group' && piece.group === 50);
    expect(group).toEqual({
      kind: 'group',
      group: 50,
      rows: [
        { kind: 'gap', rows: 4 },
        { kind: 'rows', from: 4, to: 5 },
        { kind: 'gap', rows: 4 },
      ],
    });
  });

  it('renders every group of a short list', () => {
    expect(groupPieces([2, 3], view(0))).toEqual([
      { kind: 'group', group: 0, rows: [{ kind: 'rows', from: 0, to: 2 }] },
      { kind: 'group', group: 1, rows: [{ kind: 'rows', from: 0, to: 3 }] },
    ]);
  });
});
