import type { Task } from '@quillmark/core';
import type { SaveOutcome } from './storeTypes';
import type { SavedTask } from './taskFolder';

export interface BatchSaves {
  // The tasks saved, in list order.
  saved: SavedTask[];
  // The first save in list order that failed; no save started after it failed.
  failed?: { task: Task; failure: unknown };
}

// Saves the tasks of one change, up to `parallel` at a time (each is still its own guarded
// write). Saves that touch one path (pathsOf gives the keys) run one after the other in list
// order. Once a save fails no further one starts; those under way finish.
export async function saveInBatch(
  tasks: readonly Task[],
  save: (task: Task) => Promise<SaveOutcome>,
  parallel: number,
  pathsOf: (task: Task) => string[],
): Promise<BatchSaves> {
  const outcomes: (SaveOutcome | undefined)[] = new Array(tasks.length);
  // Set by the workers; an object so that each of them sees it change.
  const stop: { failed?: { at: number; task: Task; failure: unknown } } = {};
  const holders = new Map<string, Promise<void>>();
  let next = 0;
  const fail = (at: number, task: Task, failure: unknown) => {
    const known = stop.failed;
    if (known === undefined || at < known.at) stop.failed = { at, task, failure };
  };

  const worker = async () => {
    while (stop.failed === undefined && next < tasks.length) {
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
        if (stop.failed !== undefined) return;
        outcomes[at] = await save(task);
      } catch (failure) {
        fail(at, task, failure);
      } finally {
        release();
      }
    }
  };
  const workers = Math.max(1, Math.min(parallel, tasks.length));
  await Promise.all(Array.from({ length: workers }, worker));

  const saved: SavedTask[] = [];
  tasks.forEach((task, at) => {
    const outcome = outcomes[at];
    if (outcome) saved.push({ task, outcome });
  });
  const { failed } = stop;
  return failed ? { saved, failed: { task: failed.task, failure: failed.failure } } : { saved };
}
