import type { Task } from '@quillmark/core';
import type { StoreResult } from '../store/storeTypes';
import type { ActionEnv } from './actionEnv';
import type { TaskChangeAnswer } from './runTaskChange';
import type { TaskInput } from './taskInput';
import type { TaskPatch } from './updateActions';
import { wasApplied } from './wasApplied';

interface SaveDeps {
  addOneTask: (input: TaskInput) => Promise<StoreResult | undefined>;
  updateWithAnswer: (task: Task, patch: TaskPatch) => Promise<TaskChangeAnswer>;
}

// The task dialogs' saves: the change, then the dialog closes; a failure leaves it open.
export function makeDialogSaves(env: ActionEnv, deps: SaveDeps) {
  const saveNewTask = async (input: TaskInput): Promise<StoreResult | undefined> => {
    const result = await deps.addOneTask(input);
    env.context().closeDialog();
    return result;
  };

  const saveSchedule = async (task: Task, patch: TaskPatch): Promise<StoreResult | undefined> => {
    const { result } = await deps.updateWithAnswer(task, patch);
    env.context().closeDialog();
    return result;
  };

  const saveTagsAndPriority = async (
    task: Task,
    patch: TaskPatch,
  ): Promise<StoreResult | undefined> => {
    const { result, withFolder } = await deps.updateWithAnswer(task, patch);
    if (wasApplied(result, withFolder)) {
      const { t, announce } = env.context();
      announce(t('announce.savedTags', { title: task.title }));
    }
    env.context().closeDialog();
    return result;
  };

  return { saveNewTask, saveSchedule, saveTagsAndPriority };
}
