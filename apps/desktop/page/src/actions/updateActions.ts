import { nowIso, type Task } from '@quillmark/core';
import type { ChangeOptions } from '../store/storeSession';
import type { StoreResult } from '../store/storeTypes';
import type { ActionEnv } from './actionEnv';
import { runTaskChange, type TaskChangeAnswer } from './runTaskChange';
import { clockOf, storeOps } from './taskStoreOps';

export type TaskPatch = Partial<Task> | ((newest: Task, tasks: Task[]) => Partial<Task>);

function newestOf(tasks: readonly Task[], task: Task): Task {
  return tasks.find((entry) => entry.id === task.id) ?? task;
}

function replaced(tasks: readonly Task[], next: Task): Task[] {
  const index = tasks.findIndex((entry) => entry.id === next.id);
  return index < 0 ? [...tasks] : tasks.map((entry, at) => (at === index ? next : entry));
}

// Lays a patch over the newest version of a task and saves it; the patch may read that list.
export function makeUpdateActions(env: ActionEnv) {
  const updateWithAnswer = (
    task: Task,
    patch: TaskPatch,
    options: ChangeOptions = {},
  ): Promise<TaskChangeAnswer> => {
    const context = env.context();
    const clock = clockOf(context);
    const ops = storeOps(context);
    const build = (tasks: Task[]): Task => {
      const newest = newestOf(tasks, task);
      const fields = typeof patch === 'function' ? patch(newest, tasks) : patch;
      return { ...newest, ...fields, updatedAt: nowIso(clock) };
    };
    return runTaskChange(
      context,
      {
        folder: (tasks, prev, root) => ops.updateTask(root, build(tasks), prev),
        memory: (tasks) => replaced(tasks, build(tasks)),
      },
      options,
    );
  };

  const updateTask = async (
    task: Task,
    patch: TaskPatch,
    options: ChangeOptions = {},
  ): Promise<StoreResult | undefined> => (await updateWithAnswer(task, patch, options)).result;

  // Updates that are not undo steps (reminder bookkeeping).
  const updateTaskQuietly = (task: Task, patch: TaskPatch) =>
    updateTask(task, patch, { recordHistory: false });

  return { updateWithAnswer, updateTask, updateTaskQuietly };
}

export { newestOf, replaced };
