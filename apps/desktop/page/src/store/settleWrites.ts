import type { Task } from '@quillmark/core';
import { comparePaths } from './pathOrder';
import type { SavedTask } from './taskFolder';
import type { StorePrev, TaskListRead } from './storeTypes';

// The list after some saves: read again when anything unusual happened, else patched in place.
// Each task patched in is handed to noteSaved (the folder's cache of parsed files) with the path
// it was saved from.
export async function settleWrites(
  reread: () => Promise<TaskListRead>,
  prev: StorePrev | null | undefined,
  saved: SavedTask[],
  noteSaved?: (task: Task, previousPath?: string) => void,
): Promise<TaskListRead> {
  const unusual = saved.some(
    ({ outcome }) => !outcome.written || outcome.conflictPath || outcome.displacedPath,
  );
  if (!prev || unusual) return reread();
  const tasks = [...prev.tasks];
  // Where each saved id sits first in the list; only the saved ids are looked for.
  const savedIds = new Set(saved.map(({ task }) => task.id));
  const index = new Map<string, number>();
  tasks.forEach((task, at) => {
    if (savedIds.has(task.id) && !index.has(task.id)) index.set(task.id, at);
  });
  // Where a saved task now sits with a path other than before (or was added).
  const moved = new Set<number>();
  for (const { task, outcome } of saved) {
    const next: Task = {
      ...task,
      path: outcome.canonicalPath,
      contentHash: outcome.contentHash,
      mtimeMs: outcome.mtimeMs,
    };
    if (next.contentHash === undefined) delete next.contentHash;
    noteSaved?.(next, task.path);
    const at = index.get(task.id);
    if (at === undefined) {
      index.set(task.id, tasks.length);
      moved.add(tasks.length);
      tasks.push(next);
    } else {
      if (tasks[at].path !== next.path) moved.add(at);
      tasks[at] = next;
    }
  }
  const ordered = sortedByPath(tasks, moved, pathOrdered.has(prev.tasks));
  pathOrdered.add(ordered);
  return { tasks: ordered, errors: prev.errors };
}

// Lists this module put in path order, so the next save need not check them again.
const pathOrdered = new WeakSet<readonly Task[]>();

const pathOf = (task: Task) => task.path ?? '';

// The list in path order. Mostly only the saved tasks changed their paths (a completion, a new
// title) and the others are in order already: those few are put in their places by binary
// search instead of sorting the whole folder again.
function sortedByPath(tasks: Task[], moved: ReadonlySet<number>, wasOrdered: boolean): Task[] {
  const rest = moved.size === 0 ? tasks : tasks.filter((_, at) => !moved.has(at));
  const inOrder =
    wasOrdered ||
    rest.every((task, at) => at === 0 || comparePaths(pathOf(rest[at - 1]), pathOf(task)) < 0);
  if (!inOrder) {
    return [...tasks].sort((a, b) => comparePaths(pathOf(a), pathOf(b)));
  }
  if (moved.size === 0) return tasks;
  const placed = [...rest];
  for (const at of moved) {
    const path = pathOf(tasks[at]);
    let low = 0;
    let high = placed.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (comparePaths(pathOf(placed[middle]), path) < 0) low = middle + 1;
      else high = middle;
    }
    // Two tasks at one path: the full sort decides their order as it always did.
    if (low < placed.length && pathOf(placed[low]) === path) {
      return [...tasks].sort((a, b) => comparePaths(pathOf(a), pathOf(b)));
    }
    placed.splice(low, 0, tasks[at]);
  }
  return placed;
}
