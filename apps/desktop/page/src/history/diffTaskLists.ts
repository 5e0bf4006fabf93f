import type { Task } from '@quillmark/core';
import { copyTask } from './copyTask';
import type { TaskChange } from './historyTypes';

function indexById(tasks: readonly Task[]): Map<string, Task> {
  const byId = new Map<string, Task>();
  for (const task of tasks) if (!byId.has(task.id)) byId.set(task.id, task);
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
  const old = indexById(before);
  const now = indexById(after);
  const wanted = ids ? [...new Set(ids)] : [...new Set([...old.keys(), ...now.keys()])];
  const changes: TaskChange[] = [];
  for (const id of wanted) {
    const a = old.get(id) ?? null;
    const b = now.get(id) ?? null;
    if (sameTask(a, b)) continue;
    changes.push({ id, before: copyTask(a), after: copyTask(b) });
  }
  return changes;
}
