import type { Task } from '@quillmark/core';
import { matrixNameMap, toExportRow } from './exportRow';

/** The JSON file text: format version, export time, the matrices and every task. */
export function exportTasksJson(
  tasks: readonly Partial<Task>[],
  profiles: readonly { id: string; name: string }[],
  exportedAt: Date = new Date(),
): string {
  const names = matrixNameMap(profiles);
  const document = {
    schema_version: 1,
    exported_at: exportedAt.toISOString(),
    matrices: profiles.map((profile) => ({ id: profile.id, name: profile.name })),
    tasks: tasks.map((task) => toExportRow(task, names)),
  };
  return JSON.stringify(document, null, 2) + '\n';
}
