import type { Task } from '@quillmark/core';
import type { ConflictCopy, TrashItem } from '@quillmark/markdown-store';
import { ConflictCopiesDialog } from '../dialogs/ConflictCopiesDialog';
import { TrashDialog } from '../dialogs/TrashDialog';
import { listConflictCopies, listTrash } from '../store/storeClient';
import type { VaultRoot } from '../store/storeTypes';
import type { DialogRenderers } from './DialogHost';

// What the dialogs get from the frame.
export interface FrameDialogContext {
  root: VaultRoot | null;
  tasks: readonly Task[];
  close: () => void;
  restoreTrashItem: (item: TrashItem) => Promise<unknown>;
  keepCopy: (item: ConflictCopy) => Promise<unknown>;
  discardCopy: (item: ConflictCopy) => Promise<unknown>;
}

// The component of each dialog type.
export function frameDialogs(context: FrameDialogContext): DialogRenderers {
  const { root, close } = context;
  return {
    trash: () =>
      root === null ? null : (
        <TrashDialog
          listTrash={() => listTrash(root)}
          onRestore={context.restoreTrashItem}
          liveTaskIds={context.tasks.map((task) => task.id)}
          onClose={close}
        />
      ),
    conflicts: () =>
      root === null ? null : (
        <ConflictCopiesDialog
          listCopies={() => listConflictCopies(root)}
          onKeepCopy={context.keepCopy}
          onKeepCurrent={context.discardCopy}
          onClose={close}
        />
      ),
  };
}
