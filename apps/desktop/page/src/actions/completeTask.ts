import { completeWithRecurrence, isRecurrenceRule, nowIso, type Task } from '@quillmark/core';
import type { StoreResult } from '../store/storeTypes';
import type { ActionEnv } from './actionEnv';
import { newestOf, replaced } from './updateActions';
import { runTaskChange } from './runTaskChange';
import { clockOf, storeOps } from './taskStoreOps';
import { wasApplied } from './wasApplied';

// The completed version of a task: a repeating one rolls forward to its next occurrence; one
// whose rule cannot be read is closed like any other task, with a new update time.
export function completedVersion(task: Task, clock: () => number): Task {
  if (isRecurrenceRule(task.recurrence)) return completeWithRecurrence(task, clock);
  const now = nowIso(clock);
  return { ...task, completed: true, status: 'completed', completedAt: now, updatedAt: now };
}

export function makeCompleteTask(env: ActionEnv) {
  return async function completeTask(task: Task): Promise<StoreResult | undefined> {
    const context = env.context();
    const clock = clockOf(context);
    const ops = storeOps(context);
    let nextDue = '';
    const build = (tasks: Task[]): Task => {
      const newest = newestOf(tasks, task);
      const done = completedVersion(newest, clock);
      nextDue = newest.recurrence && !done.completed ? done.due : '';
      return done;
    };
    const { result, withFolder } = await runTaskChange(context, {
      folder: (tasks, prev, root) => ops.updateTask(root, build(tasks), prev),
      memory: (tasks) => replaced(tasks, build(tasks)),
    });
    if (result && nextDue !== '') env.context().showCompletionToast(nextDue);
    if (wasApplied(result, withFolder)) {
      const { t, announce } = env.context();
      announce(t('announce.completed', { title: task.title }));
    }
    return result;
  };
}
