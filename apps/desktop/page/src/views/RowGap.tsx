// Stands in for rows of a long list that are not rendered, at their estimated height.
export function RowGap({ rows, rowHeight }: { rows: number; rowHeight: number }) {
  return <div className="task-row-gap" aria-hidden="true" style={{ height: rows * rowHeight }} />;
}
