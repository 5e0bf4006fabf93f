import type { Task } from '@quillmark/core';
import { csvCell } from './csvCell';
import { exportColumns, matrixNameMap, toExportRow } from './exportRow';

const LINE_END = '\r\n';

/** The CSV file text: a byte-order mark, the header and one line per task, CR LF ended. */
export function exportTasksCsv(
  tasks: readonly Partial<Task>[],
  profiles: readonly { id: string; name: string }[],
): string {
  const names = matrixNameMap(profiles);
  const lines = [exportColumns.join(',')];
  for (const task of tasks) {
    const row = toExportRow(task, names);
    lines.push(
      exportColumns
        .map((column) => {
          const value = row[column];
          return csvCell(Array.isArray(value) ? value.join(', ') : value);
        })
        .join(','),
    );
  }
  return '\uFEFF' + lines.join(LINE_END) + LINE_END;
}
