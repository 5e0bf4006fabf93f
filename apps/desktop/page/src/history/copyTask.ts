import type { Task } from '@quillmark/core';

// A snapshot that later edits of the live list cannot reach.
export function copyTask(task: Task | null | undefined): Task | null {
  return task ? structuredClone(task) : null;
}
