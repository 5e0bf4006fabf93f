import type { Task } from '@quillmark/core';
import type { SaveOutcome } from './storeTypes';
import type { SavedTask } from './taskFolder';

export interface BatchFailure {
  task: Task;
  error: unknown;
}

export interface BatchSaves {
  // The tasks saved, in list order.
  saved: SavedTask[];
  // Every save that failed, in list order; no save started after the first of them failed.
  failures: BatchFailure[];
}

// Saves the tasks of one change, up to `parallel` at a time (each is still its own guarded
// write). The first task is the change's own (the task moved): the others start only once it
// is written, so when it fails nothing else of the change is. Saves that touch one path
// (pathsOf gives the keys) run one after the other in list order. Once a save fails no further
// one starts; those under way finish.
export async function saveInBatch(
  tasks: readonly Task[],
  save: (task: Task) => Promise<SaveOutcome>,
  parallel: number,
  pathsOf: (task: Task) => string[],
): Promise<BatchSaves> {
  const outcomes: (SaveOutcome | undefined)[] = new Array(tasks.length);
  const failures: (BatchFailure | undefined)[] = new Array(tasks.length);
  const holders = new Map<string, Promise<void>>();
  let stopped = false;
  let next = 0;

  const saveNext = async () => {
    const at = next;
    next += 1;
    const task = tasks[at];
    const keys = pathsOf(task);
    const earlier = keys.flatMap((key) => holders.get(key) ?? []);
    let release = () => {};
    const held = new Promise<void>((done) => (release = done));
    for (const key of keys) holders.set(key, held);
    try {
      if (earlier.length > 0) await Promise.all(earlier);
      if (stopped) return;
      outcomes[at] = await save(task);
    } catch (error) {
      stopped = true;
      failures[at] = { task, error };
    } finally {
      release();
    }
  };
  const worker = async () => {
    while (!stopped && next < tasks.length) await saveNext();
  };
  if (tasks.length > 0) await saveNext();
  const workers = Math.max(1, Math.min(parallel, tasks.length - 1));
  await Promise.all(Array.from({ length: workers }, worker));

  const saved: SavedTask[] = [];
  tasks.forEach((task, at) => {
    const outcome = outcomes[at];
    if (outcome) saved.push({ task, outcome });
  });
  return {
    saved,
    failures: failures.filter((entry): entry is BatchFailure => entry !== undefined),
  };
}
