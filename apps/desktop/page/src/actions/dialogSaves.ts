import type { Task } from '@quillmark/core';
import type { StoreResult } from '../store/storeTypes';
import type { ActionEnv } from './actionEnv';
import type { TaskChangeAnswer } from './runTaskChange';
import type { TaskInput } from './taskInput';
import type { TaskPatch } from './updateActions';
import { wasApplied } from './wasApplied';

// Closes the dialog that asked, and only while it is still shown.
export function closeAsking(env: ActionEnv, asking: object | undefined): void {
  const context = env.context();
  if (asking !== undefined && context.closeDialogOf) context.closeDialogOf(asking);
  else context.closeDialog();
}

interface SaveDeps {
  addOneTask: (input: TaskInput) => Promise<StoreResult | undefined>;
  updateWithAnswer: (task: Task, patch: TaskPatch) => Promise<TaskChangeAnswer>;
}

// The task dialogs' saves: the change, then the dialog closes; a failure leaves it open. `asking`
// is the dialog's request: a save that ends after the user closed it (or opened another dialog)
// closes nothing.
export function makeDialogSaves(env: ActionEnv, deps: SaveDeps) {
  const saveNewTask = async (
    input: TaskInput,
    asking?: object,
  ): Promise<StoreResult | undefined> => {
    const result = await deps.addOneTask(input);
    closeAsking(env, asking);
    return result;
  };

  const saveSchedule = async (
    task: Task,
    patch: TaskPatch,
    asking?: object,
  ): Promise<StoreResult | undefined> => {
    const { result } = await deps.updateWithAnswer(task, patch);
    closeAsking(env, asking);
    return result;
  };

  const saveTagsAndPriority = async (
    task: Task,
    patch: TaskPatch,
    asking?: object,
  ): Promise<StoreResult | undefined> => {
    const { result, withFolder } = await deps.updateWithAnswer(task, patch);
    if (wasApplied(result, withFolder)) {
      const { t, announce } = env.context();
      announce(t('announce.savedTags', { title: task.title }));
    }
    closeAsking(env, asking);
    return result;
  };

  return { saveNewTask, saveSchedule, saveTagsAndPriority };
}
