import type { Task } from '@quillmark/core';
import type { ChangeOptions, StoreOperation } from '../store/storeSession';
import type { StoreResult } from '../store/storeTypes';
import type { FrameActionContext } from './frameActionContext';

export interface TaskChangeWays {
  // With a folder: runs in the store session's queue on the newest list.
  folder: StoreOperation;
  // Without one: the list after the change, from the current in-memory list.
  memory: (tasks: Task[]) => Task[];
}

export interface TaskChangeAnswer {
  result: StoreResult | undefined;
  withFolder: boolean;
}

export function hasFolder(context: FrameActionContext): boolean {
  return context.session.getState().root !== null;
}

// Runs one change of the task list: written to the open folder, else applied in memory.
export async function runTaskChange(
  context: FrameActionContext,
  ways: TaskChangeWays,
  options: ChangeOptions = {},
): Promise<TaskChangeAnswer> {
  const { session } = context;
  if (hasFolder(context)) {
    const result = await session.runStoreChange(ways.folder, options);
    return { result, withFolder: true };
  }
  let after: Task[] = [];
  session.changeInMemory((tasks) => (after = ways.memory(tasks)), options);
  return {
    result: { tasks: after, errors: session.getState().errors, mutationApplied: true },
    withFolder: false,
  };
}
