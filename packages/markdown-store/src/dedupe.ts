import type { ClockLike, Task } from '@quillmark/core';
import { canonicalTaskPath, samePath } from './layout';
import { vaultMessage } from './messages';

export interface DedupeResult<T> {
  tasks: T[];
  /** One duplicate message per file left out, in the order of those files. */
  messages: string[];
}

function timeOf(text: string | undefined): number {
  const time = Date.parse(text ?? '');
  return Number.isNaN(time) ? -Infinity : time;
}

function isNewer(a: Partial<Task>, b: Partial<Task>): boolean {
  const updated = timeOf(a.updatedAt) - timeOf(b.updatedAt);
  if (updated !== 0 && !Number.isNaN(updated)) return updated > 0;
  return (a.mtimeMs ?? 0) > (b.mtimeMs ?? 0);
}

/**
 * Keeps one task per id: the one at its canonical path (of several, the latest `updatedAt`,
 * then the latest `mtimeMs`, then the first), else the one with the shortest path.
 */
export function dedupeTasks<T extends Partial<Task>>(
  tasks: readonly T[],
  pathOf: (task: T) => string = (task) => task.path ?? '',
  clock?: ClockLike,
): DedupeResult<T> {
  // Most ids occur once: keep the task itself and make a list only for repeated ids.
  const groups = new Map<string, T | T[]>();
  for (const task of tasks) {
    const id = task.id ?? '';
    const seen = groups.get(id);
    if (seen === undefined) groups.set(id, task);
    else if (Array.isArray(seen)) seen.push(task);
    else groups.set(id, [seen, task]);
  }
  const primaries = new Map<string, T>();
  for (const [id, group] of groups) {
    if (!Array.isArray(group)) continue;
    // A save killed between writing a moved task and removing its old file leaves both at
    // their own canonical paths; the newer one is the task.
    const canonical = group
      .filter((task) => samePath(pathOf(task), canonicalTaskPath(task, clock)))
      .reduce<T | undefined>(
        (best, task) => (best && !isNewer(task, best) ? best : task),
        undefined,
      );
    const primary =
      canonical ??
      group.reduce((best, task) => {
        const a = pathOf(task);
        const b = pathOf(best);
        return a.length < b.length || (a.length === b.length && a < b) ? task : best;
      });
    primaries.set(id, primary);
  }
  const kept: T[] = [];
  const messages: string[] = [];
  for (const task of tasks) {
    const primary = primaries.get(task.id ?? '');
    if (primary === undefined || primary === task) {
      kept.push(task);
      continue;
    }
    messages.push(vaultMessage('duplicate', { path: pathOf(task), primaryPath: pathOf(primary) }));
  }
  return { tasks: kept, messages };
}
