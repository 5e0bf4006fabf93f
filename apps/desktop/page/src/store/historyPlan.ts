import { systemClock, type Task } from '@quillmark/core';
import { serializeTaskFile, taskSavePath } from '@quillmark/markdown-store';
import type { HistoryDirection, TaskChange } from './storeTypes';

// Matches no file, so the back end keeps a live file it was not shown as a conflict copy.
export const UNEXPECTED_FILE_HASH = 'unexpected-file';

export interface PlannedWrite {
  task: Task;
  previousTask: Task | null;
  expectedContentHash: string;
}

export interface HistoryPlan {
  removals: Task[];
  writes: PlannedWrite[];
  unchanged: Task[];
}

// True when writing task would leave the live file exactly as it is.
export function sameFileContent(task: Task, live: Task | null | undefined): boolean {
  try {
    if (!live?.path) return false;
    if (live.path !== taskSavePath(task, systemClock)) return false;
    return (
      serializeTaskFile(task, task.frontmatter ?? {}) ===
      serializeTaskFile(live, live.frontmatter ?? {})
    );
  } catch {
    return false;
  }
}

export function planHistoryApply(
  current: Task[],
  changes: TaskChange[],
  direction: HistoryDirection,
): HistoryPlan {
  const byId = new Map<string, Task>();
  for (const task of current) if (!byId.has(task.id)) byId.set(task.id, task);
  const plan: HistoryPlan = { removals: [], writes: [], unchanged: [] };
  for (const change of changes) {
    const target = direction === 'undo' ? change.before : change.after;
    const other = direction === 'undo' ? change.after : change.before;
    const live = byId.get(change.id) ?? null;
    if (!target) {
      if (live) plan.removals.push(live);
      continue;
    }
    const expectedContentHash = live
      ? other?.contentHash || UNEXPECTED_FILE_HASH
      : (other?.contentHash ?? '');
    if (live && sameFileContent(target, live)) {
      plan.unchanged.push(target);
      continue;
    }
    plan.writes.push({ task: target, previousTask: live, expectedContentHash });
  }
  return plan;
}

// The next step of the history carries the paths and hashes the folder has now.
export function rebaseChanges(
  changes: TaskChange[],
  direction: HistoryDirection,
  tasks: Task[],
): TaskChange[] {
  const byId = new Map(tasks.map((task) => [task.id, task] as const));
  const side = direction === 'undo' ? 'before' : 'after';
  return changes.map((change) => {
    if (!change[side]) return change;
    const fresh = byId.get(change.id);
    return fresh ? { ...change, [side]: fresh } : change;
  });
}
