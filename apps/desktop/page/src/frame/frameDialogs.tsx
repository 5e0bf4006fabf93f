import type { MatrixProfile, Quadrant, Task } from '@quillmark/core';
import type { ConflictCopy, TrashItem } from '@quillmark/markdown-store';
import { AddMatrixDialog, type AddMatrixFields } from '../dialogs/AddMatrixDialog';
import { AddTaskDialog, type AddTaskFields } from '../dialogs/AddTaskDialog';
import { ConflictCopiesDialog } from '../dialogs/ConflictCopiesDialog';
import { DeleteTaskDialog } from '../dialogs/DeleteTaskDialog';
import { QuickAddDialog, type QuickAddFields } from '../dialogs/QuickAddDialog';
import { ScheduleDialog } from '../dialogs/ScheduleDialog';
import type { ScheduleFields } from '../dialogs/scheduleForm';
import { TagsPriorityDialog, type TagsPriorityFields } from '../dialogs/TagsPriorityDialog';
import { TrashDialog } from '../dialogs/TrashDialog';
import { listConflictCopies, listTrash } from '../store/storeClient';
import type { VaultRoot } from '../store/storeTypes';
import type { DialogRenderers } from './DialogHost';

// What the dialogs get from the frame. A task dialog is shown only when its save is given.
export interface FrameDialogContext {
  root: VaultRoot | null;
  tasks: readonly Task[];
  profiles?: readonly MatrixProfile[];
  close: () => void;
  restoreTrashItem: (item: TrashItem) => Promise<unknown>;
  keepCopy: (item: ConflictCopy) => Promise<unknown>;
  discardCopy: (item: ConflictCopy) => Promise<unknown>;
  saveNewTask?: (input: QuickAddFields | AddTaskFields) => Promise<unknown>;
  saveSchedule?: (task: Task, patch: ScheduleFields) => Promise<unknown>;
  saveTagsAndPriority?: (task: Task, patch: TagsPriorityFields) => Promise<unknown>;
  confirmDeleteTask?: (task: Task, skipConfirmation: boolean) => Promise<unknown>;
  createMatrix?: (fields: AddMatrixFields) => unknown;
}

const asQuadrant = (value: number | undefined): Quadrant =>
  value === 2 || value === 3 || value === 4 ? value : 1;

// The component of each dialog type.
export function frameDialogs(context: FrameDialogContext): DialogRenderers {
  const { root, close } = context;
  const { saveNewTask, saveSchedule, saveTagsAndPriority, confirmDeleteTask, createMatrix } =
    context;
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
    ...(saveNewTask && {
      quickCapture: () => <QuickAddDialog onSave={saveNewTask} onClose={close} />,
      addTask: (request) => (
        <AddTaskDialog
          quadrant={asQuadrant(request.quadrant)}
          onSave={saveNewTask}
          onClose={close}
        />
      ),
    }),
    ...(saveSchedule && {
      schedule: (request) => (
        <ScheduleDialog
          task={request.task}
          onSave={(patch) => saveSchedule(request.task, patch)}
          onClose={close}
        />
      ),
    }),
    ...(saveTagsAndPriority && {
      tagsPriority: (request) => (
        <TagsPriorityDialog
          task={request.task}
          onSave={(patch) => saveTagsAndPriority(request.task, patch)}
          onClose={close}
        />
      ),
    }),
    ...(confirmDeleteTask && {
      deleteTask: (request) => (
        <DeleteTaskDialog
          task={request.task}
          hasTaskFolder={root !== null}
          onSave={({ skipConfirmation }) => confirmDeleteTask(request.task, skipConfirmation)}
          onClose={close}
        />
      ),
    }),
    ...(createMatrix && {
      addMatrix: () => (
        <AddMatrixDialog
          matrices={context.profiles ?? []}
          onSave={(fields) => createMatrix(fields)}
          onClose={close}
        />
      ),
    }),
  };
}
