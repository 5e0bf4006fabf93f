import type { Task } from '@quillmark/core';
import type { StoreResult } from '../store/storeTypes';
import type { ActionEnv } from './actionEnv';
import { UNDO_SHORTCUT } from './actionTexts';
import { closeAsking } from './dialogSaves';
import { runTaskChange } from './runTaskChange';
import { storeOps } from './taskStoreOps';
import { newestOf } from './updateActions';
import { wasApplied } from './wasApplied';

// Deleting a task: at once, or after the Delete Task dialog when the setting asks for it.
export function makeDeleteActions(env: ActionEnv) {
  const removeTask = async (task: Task): Promise<StoreResult | undefined> => {
    const context = env.context();
    context.closeContextMenu();
    const ops = storeOps(context);
    const { result, withFolder } = await runTaskChange(context, {
      folder: (tasks, _prev, root) => ops.deleteTask(root, newestOf(tasks, task)),
      memory: (tasks) => tasks.filter((entry) => entry.id !== task.id),
    });
    if (wasApplied(result, withFolder)) {
      const { t, announce } = env.context();
      announce(t('announce.deleted', { title: task.title, shortcut: UNDO_SHORTCUT }));
    }
    return result;
  };

  const requestDeleteTask = (task: Task): void => {
    const context = env.context();
    context.closeContextMenu();
    if (!context.settings.confirmBeforeDelete) {
      removeTask(task).catch(() => undefined);
      return;
    }
    context.openDialog({ type: 'deleteTask', task });
  };

  // The dialog's confirm; a failure leaves the dialog open and reaches it. Only the asking
  // dialog is closed.
  const confirmDeleteTask = async (
    task: Task,
    skipConfirmation = false,
    asking?: object,
  ): Promise<void> => {
    if (skipConfirmation) env.context().updateSettings({ confirmBeforeDelete: false });
    await removeTask(task);
    closeAsking(env, asking);
  };

  return { removeTask, requestDeleteTask, confirmDeleteTask };
}
