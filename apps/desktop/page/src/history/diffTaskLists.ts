import type { Task } from '@quillmark/core';
import { copyTask } from './copyTask';
import type { TaskChange } from './historyTypes';

// The first task of each id; with `only`, of those ids alone (a save of a few tasks in a large
// folder indexes only what it changed).
function indexById(tasks: readonly Task[], only?: ReadonlySet<string>): Map<string, Task> {
  const byId = new Map<string, Task>();
  for (const task of tasks) {
    if (only && !only.has(task.id)) continue;
    if (!byId.has(task.id)) byId.set(task.id, task);
  }
  return byId;
}

function comparable(task: Task): string {
  const { mtimeMs: _mtime, contentHash: _hash, ...rest } = task;
  return JSON.stringify(rest);
}

function sameTask(a: Task | null, b: Task | null): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  if (a.contentHash && b.contentHash) return a.contentHash === b.contentHash;
  return comparable(a) === comparable(b);
}

// The changes between two task lists, for the given ids or for every id of either list.
export function diffTaskLists(
  before: readonly Task[],
  after: readonly Task[],
  ids?: readonly string[] | null,
): TaskChange[] {
  const only = ids ? new Set(ids) : undefined;
  const old = indexById(before, only);
  const now = indexById(after, only);
  const wanted = only ? [...only] : [...new Set([...old.keys(), ...now.keys()])];
  const changes: TaskChange[] = [];
  for (const id of wanted) {
    const a = old.get(id) ?? null;
    const b = now.get(id) ?? null;
    if (sameTask(a, b)) continue;
    changes.push({ id, before: copyTask(a), after: copyTask(b) });
  }
  return changes;
}
