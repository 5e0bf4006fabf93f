import type { Task } from '@quillmark/core';
import { copyTask } from './copyTask';
import type { HistoryDirection, TaskChange } from './historyTypes';

// The list after an undo or redo when there is no folder to write to.
export function applyChangesInMemory(
  tasks: readonly Task[],
  changes: readonly TaskChange[],
  direction: HistoryDirection,
): Task[] {
  const list = [...tasks];
  for (const change of changes) {
    const side = direction === 'undo' ? change.before : change.after;
    const index = list.findIndex((task) => task.id === change.id);
    if (!side) {
      if (index >= 0) list.splice(index, 1);
      continue;
    }
    const copy = copyTask(side)!;
    if (index >= 0) list[index] = copy;
    else list.push(copy);
  }
  return list;
}
