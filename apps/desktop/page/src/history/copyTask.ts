import type { Task } from '@quillmark/core';

// A snapshot that later edits of the live list cannot reach. Its texts are shared with the task
// (a text cannot change in place), so that fifty steps of a move that renumbers a hundred tasks
// do not keep a hundred copies of each note; the lists and objects it holds are copied.
export function copyTask(task: Task | null | undefined): Task | null {
  if (!task) return null;
  const copy: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(task)) {
    copy[key] =
      typeof value === 'object' && value !== null && !Object.isFrozen(value)
        ? structuredClone(value)
        : value;
  }
  return copy as unknown as Task;
}
