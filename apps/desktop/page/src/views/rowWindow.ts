// Which rows of a long list are in the document: those near the scrolled view, plus a few that
// must stay (the focused row, the one being edited or landing). The rows left out are stood in
// for by gaps of their estimated height, so the scroll height stays about right.

/** Lists shorter than this are rendered whole. */
export const WINDOW_FROM_ROWS = 80;
/** Rows rendered beyond each edge of the view, so Tab and arrow keys find their next row. */
export const OVERSCAN_ROWS = 12;
export const ESTIMATED_ROW_HEIGHT = 46;

export interface RowView {
  scrollTop: number;
  viewportHeight: number;
  rowHeight: number;
}

export type RowSegment = { kind: 'rows'; from: number; to: number } | { kind: 'gap'; rows: number };

/** The rows [start, end) near the view; every row of a short list. */
export function visibleRange(count: number, view: RowView): { start: number; end: number } {
  if (count < WINDOW_FROM_ROWS) return { start: 0, end: count };
  const height = view.rowHeight > 0 ? view.rowHeight : ESTIMATED_ROW_HEIGHT;
  const top = Math.max(0, Number.isFinite(view.scrollTop) ? view.scrollTop : 0);
  const span = Math.max(0, Number.isFinite(view.viewportHeight) ? view.viewportHeight : 0);
  const first = Math.floor(top / height) - OVERSCAN_ROWS;
  const last = Math.ceil((top + span) / height) + OVERSCAN_ROWS;
  const start = Math.min(Math.max(first, 0), count);
  return { start, end: Math.min(Math.max(last, start), count) };
}

/** The range plus the pinned rows, as runs of rows and the gaps between them, in order. */
export function rowSegments(
  count: number,
  range: { start: number; end: number },
  pinned: readonly number[] = [],
): RowSegment[] {
  const extra = [...new Set(pinned)]
    .filter((at) => Number.isInteger(at) && at >= 0 && at < count)
    .filter((at) => at < range.start || at >= range.end)
    .sort((a, b) => a - b);
  const runs = [...extra.map((at) => ({ from: at, to: at + 1 }))];
  if (range.end > range.start) runs.push({ from: range.start, to: range.end });
  runs.sort((a, b) => a.from - b.from);
  const segments: RowSegment[] = [];
  let next = 0;
  for (const run of runs) {
    const last = segments[segments.length - 1];
    if (run.from > next) segments.push({ kind: 'gap', rows: run.from - next });
    else if (last?.kind === 'rows') {
      last.to = Math.max(last.to, run.to);
      next = last.to;
      continue;
    }
    segments.push({ kind: 'rows', ...run });
    next = run.to;
  }
  if (count > next) segments.push({ kind: 'gap', rows: count - next });
  return segments;
}

const EMPTY_RANGE = { start: 0, end: 0 };

export type GroupPiece =
  { kind: 'gap'; rows: number } | { kind: 'group'; group: number; rows: RowSegment[] };

/**
 * The same for a list of groups, each a heading followed by its rows, counted as one sequence
 * of items (a heading is an item). Groups with no item in the window become part of a gap;
 * a group with one keeps its heading and renders its rows in the window, the others as gaps.
 * Pinned entries are item indices (`itemIndex`).
 */
export function groupPieces(
  sizes: readonly number[],
  view: RowView,
  pinned: readonly number[] = [],
): GroupPiece[] {
  const total = sizes.reduce((sum, size) => sum + size + 1, 0);
  const range = visibleRange(total, view);
  const rendered = (at: number) => (at >= range.start && at < range.end) || pinned.includes(at);
  const pieces: GroupPiece[] = [];
  let gap = 0;
  let first = 0;
  sizes.forEach((size, group) => {
    const rowIndices: number[] = [];
    for (let row = 0; row < size; row += 1) if (rendered(first + 1 + row)) rowIndices.push(row);
    if (rowIndices.length === 0 && !rendered(first)) {
      gap += size + 1;
    } else {
      if (gap > 0) pieces.push({ kind: 'gap', rows: gap });
      gap = 0;
      pieces.push({ kind: 'group', group, rows: rowSegments(size, EMPTY_RANGE, rowIndices) });
    }
    first += size + 1;
  });
  if (gap > 0) pieces.push({ kind: 'gap', rows: gap });
  return pieces;
}

/** The item index of a group's row, for pinning. */
export function itemIndex(sizes: readonly number[], group: number, row: number): number {
  let at = 0;
  for (let g = 0; g < group; g += 1) at += sizes[g] + 1;
  return at + 1 + row;
}
