import type { Task } from '@quillmark/core';
import type { SavedTask } from './taskFolder';
import type { StorePrev, TaskListRead } from './storeTypes';

function compareCodeUnits(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

// The list after some saves: read again when anything unusual happened, else patched in place.
// Each task patched in is handed to noteSaved (the folder's cache of parsed files).
export async function settleWrites(
  reread: () => Promise<TaskListRead>,
  prev: StorePrev | null | undefined,
  saved: SavedTask[],
  noteSaved?: (task: Task) => void,
): Promise<TaskListRead> {
  const unusual = saved.some(
    ({ outcome }) => !outcome.written || outcome.conflictPath || outcome.displacedPath,
  );
  if (!prev || unusual) return reread();
  const tasks = [...prev.tasks];
  const index = new Map<string, number>();
  tasks.forEach((task, at) => {
    if (!index.has(task.id)) index.set(task.id, at);
  });
  for (const { task, outcome } of saved) {
    const next: Task = {
      ...task,
      path: outcome.canonicalPath,
      contentHash: outcome.contentHash,
      mtimeMs: outcome.mtimeMs,
    };
    if (next.contentHash === undefined) delete next.contentHash;
    noteSaved?.(next);
    const at = index.get(task.id);
    if (at === undefined) {
      index.set(task.id, tasks.length);
      tasks.push(next);
    } else tasks[at] = next;
  }
  const byPath = (a: Task, b: Task) => compareCodeUnits(a.path ?? '', b.path ?? '');
  // Mostly the paths stayed and the list is in order already: then it is not sorted again.
  if (tasks.some((task, at) => at > 0 && byPath(tasks[at - 1], task) > 0)) tasks.sort(byPath);
  return { tasks, errors: prev.errors };
}
