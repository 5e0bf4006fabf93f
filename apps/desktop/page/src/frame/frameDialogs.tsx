import type { MatrixProfile, Quadrant, Task } from '@quillmark/core';
import type { FrameActions } from '../actions';
import { AddMatrixDialog } from '../dialogs/AddMatrixDialog';
import { AddTaskDialog } from '../dialogs/AddTaskDialog';
import { ConflictCopiesDialog } from '../dialogs/ConflictCopiesDialog';
import { DeleteTaskDialog } from '../dialogs/DeleteTaskDialog';
import { QuickAddDialog } from '../dialogs/QuickAddDialog';
import { ScheduleDialog } from '../dialogs/ScheduleDialog';
import { TagsPriorityDialog } from '../dialogs/TagsPriorityDialog';
import { TrashDialog } from '../dialogs/TrashDialog';
import type { AppSettings } from '../settings/appSettings';
import type { AppSettingsUpdate } from '../settings/useAppSettings';
import type { OpenAtLoginState } from '../settings/useOpenAtLogin';
import type { VaultRoot } from '../store/storeTypes';
import type { DialogRenderers } from '../dialogs/DialogHost';
import type { DialogRequest } from '../shared/dialogRequest';
import type { AutoBackupState } from './useAutoBackup';
import type { QuickAddShortcutState } from './useQuickAddShortcut';

// What the dialogs get from the frame.
export interface FrameDialogContext {
  root: VaultRoot | null;
  tasks: readonly Task[];
  defaultPath: string;
  recentPaths: readonly string[];
  profiles: readonly MatrixProfile[];
  settings: AppSettings;
  updateSettings: (update: AppSettingsUpdate) => void;
  showEmptyGuide: boolean;
  updateShowEmptyGuide: (show: boolean) => void;
  openAtLogin: OpenAtLoginState;
  quickAddShortcut: QuickAddShortcutState;
  autoBackup: AutoBackupState;
  storageStatus: string;
  actions: FrameActions;
  quit: () => void;
  open: (request: DialogRequest) => void;
  close: () => void;
}

const asQuadrant = (value: number | undefined): Quadrant =>
  value === 2 || value === 3 || value === 4 ? value : 1;

// The component of each dialog type.
export function frameDialogs(context: FrameDialogContext): DialogRenderers {
  const { root, actions, close } = context;
  return {
    quickCapture: (request) => (
      <QuickAddDialog onSave={(input) => actions.saveNewTask(input, request)} onClose={close} />
    ),
    addTask: (request) => (
      <AddTaskDialog
        quadrant={asQuadrant(request.quadrant)}
        onSave={(input) => actions.saveNewTask(input, request)}
        onClose={close}
      />
    ),
    schedule: (request) => (
      <ScheduleDialog
        task={request.task}
        onSave={(patch) => actions.saveSchedule(request.task, patch, request)}
        onClose={close}
      />
    ),
    tagsPriority: (request) => (
      <TagsPriorityDialog
        task={request.task}
        onSave={(patch) => actions.saveTagsAndPriority(request.task, patch, request)}
        onClose={close}
      />
    ),
    deleteTask: (request) => (
      <DeleteTaskDialog
        task={request.task}
        hasTaskFolder={root !== null}
        onSave={({ skipConfirmation }) =>
          actions.confirmDeleteTask(request.task, skipConfirmation, request)
        }
        onClose={close}
      />
    ),
    addMatrix: () => (
      <AddMatrixDialog
        matrices={context.profiles}
        onSave={(fields) => actions.createMatrix(fields)}
        onClose={close}
      />
    ),
    trash: () =>
      root === null ? null : (
        <TrashDialog
          listTrash={actions.listTrash}
          onRestore={actions.restoreTrashItem}
          liveTaskIds={context.tasks.map((task) => task.id)}
          onClose={close}
        />
      ),
    conflicts: () =>
      root === null ? null : (
        <ConflictCopiesDialog
          listCopies={actions.listConflictCopies}
          onKeepCopy={actions.keepCopyAction}
          onKeepCurrent={actions.discardCopyAction}
          onClose={close}
        />
      ),
  };
}
