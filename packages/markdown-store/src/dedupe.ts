import type { ClockLike, Task } from '@quillmark/core';
import { canonicalTaskPath, samePath } from './layout';
import { vaultMessage } from './messages';

export interface DedupeResult<T> {
  tasks: T[];
  /** One duplicate message per file left out, in the order of those files. */
  messages: string[];
}

/** Keeps one task per id: the one at its canonical path, else the one with the shortest path. */
export function dedupeTasks<T extends Partial<Task>>(
  tasks: readonly T[],
  pathOf: (task: T) => string = (task) => task.path ?? '',
  clock?: ClockLike,
): DedupeResult<T> {
  const groups = new Map<string, T[]>();
  for (const task of tasks) {
    const id = task.id ?? '';
    const group = groups.get(id);
    if (group) group.push(task);
    else groups.set(id, [task]);
  }
  const primaries = new Set<T>();
  for (const group of groups.values()) {
    if (group.length === 1) {
      primaries.add(group[0]);
      continue;
    }
    const canonical = group.find((task) => samePath(pathOf(task), canonicalTaskPath(task, clock)));
    const primary =
      canonical ??
      group.reduce((best, task) => {
        const a = pathOf(task);
        const b = pathOf(best);
        return a.length < b.length || (a.length === b.length && a < b) ? task : best;
      });
    primaries.add(primary);
  }
  const kept: T[] = [];
  const messages: string[] = [];
  for (const task of tasks) {
    if (primaries.has(task)) {
      kept.push(task);
      continue;
    }
    const group = groups.get(task.id ?? '') ?? [];
    const primary = group.find((t) => primaries.has(t));
    messages.push(
      vaultMessage('duplicate', {
        path: pathOf(task),
        primaryPath: primary ? pathOf(primary) : '',
      }),
    );
  }
  return { tasks: kept, messages };
}
