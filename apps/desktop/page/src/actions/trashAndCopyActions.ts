import type { ConflictCopy, TrashItem } from '@quillmark/markdown-store';
import type { ActionEnv } from './actionEnv';
import { storeOps } from './taskStoreOps';
import { wasApplied } from './wasApplied';

// The trash and conflict-copy dialogs' actions; failures reach the dialog as well.
export function makeTrashAndCopyActions(env: ActionEnv) {
  const restoreTrashItem = async (item: TrashItem): Promise<void> => {
    const context = env.context();
    const ops = storeOps(context);
    const result = await context.session.runStoreChange((_tasks, _prev, root) =>
      ops.restoreFromTrash(root, item),
    );
    if (wasApplied(result)) {
      const { t, announce } = env.context();
      announce(t('announce.restored', { title: item.task?.title ?? '' }));
    }
  };

  const keepCopyAction = async (copy: ConflictCopy): Promise<void> => {
    const context = env.context();
    const ops = storeOps(context);
    const result = await context.session.runStoreChange((_tasks, _prev, root) =>
      ops.keepConflictCopy(root, copy),
    );
    if (wasApplied(result)) {
      const { t, announce } = env.context();
      announce(t('announce.keptCopy', { title: copy.task?.title ?? '' }));
    }
  };

  // Not a change of the list: only queued behind the other changes.
  const discardCopyAction = async (copy: ConflictCopy): Promise<void> => {
    const context = env.context();
    const root = context.session.getState().root;
    if (root === null) return;
    const ops = storeOps(context);
    try {
      await context.session.queueStoreChange(() => ops.discardConflictCopy(root, copy));
    } catch (error) {
      env.context().addError(error);
      throw error;
    }
    const { t, announce } = env.context();
    announce(t('announce.discardedCopy'));
  };

  const listTrash = () => {
    const context = env.context();
    const root = context.session.getState().root;
    return root ? storeOps(context).listTrash(root) : Promise.resolve([]);
  };

  const listConflictCopies = () => {
    const context = env.context();
    const root = context.session.getState().root;
    return root ? storeOps(context).listConflictCopies(root) : Promise.resolve([]);
  };

  return { restoreTrashItem, keepCopyAction, discardCopyAction, listTrash, listConflictCopies };
}
