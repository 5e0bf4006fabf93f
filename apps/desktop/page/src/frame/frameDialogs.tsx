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
import { NoticesDialog } from '../settingsDialog/NoticesDialog';
import { SettingsDialog } from '../settingsDialog/SettingsDialog';
import type { VaultRoot } from '../store/storeTypes';
import { welcomeExampleInputs } from '../tour/welcomeExamples';
import { WelcomeTour } from '../tour/WelcomeTour';
import type { DialogRenderers } from './DialogHost';
import type { DialogRequest } from './dialogRequest';
import type { AutoBackupState } from './useAutoBackup';
import type { QuickAddShortcutState } from './useQuickAddShortcut';
import { vaultDescription } from './vaultDescription';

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

function taskCounts(tasks: readonly Task[]): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const task of tasks) counts[task.matrixId] = (counts[task.matrixId] ?? 0) + 1;
  return counts;
}

const asQuadrant = (value: number | undefined): Quadrant =>
  value === 2 || value === 3 || value === 4 ? value : 1;

// The component of each dialog type.
export function frameDialogs(context: FrameDialogContext): DialogRenderers {
  const { root, actions, close, open } = context;
  const folderDescription = vaultDescription(root);
  return {
    settings: (request) => (
      <SettingsDialog
        initialTab={request.tab}
        folder={root}
        folderDescription={folderDescription}
        settings={context.settings}
        onSettingsChange={context.updateSettings}
        showEmptyGuide={context.showEmptyGuide}
        onShowEmptyGuideChange={context.updateShowEmptyGuide}
        startupState={context.openAtLogin.startupState}
        startupBusy={context.openAtLogin.startupBusy}
        onStartupChange={context.openAtLogin.updateStartupEnabled}
        quickAddShortcut={context.quickAddShortcut}
        matrixProfiles={context.profiles}
        matrixTaskCounts={taskCounts(context.tasks)}
        storageStatus={context.storageStatus}
        defaultFolderPath={context.defaultPath}
        recentFolderPaths={context.recentPaths}
        autoBackup={context.autoBackup}
        onChooseFolder={() => void actions.connectFolder()}
        onUseDefaultFolder={() => void actions.openDefaultFolder()}
        onUseRecentFolder={(path) => void actions.openRecentFolder(path)}
        onRereadFolder={() => void actions.rereadTaskFolder()}
        onShowFolder={() => void actions.openTaskFolder()}
        onShowTrashFolder={() => void actions.openTrashFolder()}
        onOpenTrash={() => open({ type: 'trash' })}
        onOpenConflicts={() => open({ type: 'conflicts' })}
        onBackupNow={() => void actions.backupNow()}
        onShowBackups={() => void actions.openAutoBackupFolder()}
        onExport={(format) => void actions.exportTaskList(format)}
        onRenameMatrix={actions.renameMatrix}
        onDeleteMatrix={actions.removeMatrix}
        onShowWelcomeTour={actions.showWelcomeTour}
        onOpenNotices={() => open({ type: 'notices' })}
        onOpenLogFolder={() => void actions.openLogFolder()}
        onOpenPrivacyPolicy={() => void actions.openPrivacyPolicy()}
        onQuit={context.quit}
        onClose={close}
      />
    ),
    notices: () => <NoticesDialog onClose={() => open({ type: 'settings', tab: 'about' })} />,
    welcome: (request) => (
      <WelcomeTour
        folder={root}
        folderDescription={folderDescription}
        defaultFolderPath={context.defaultPath}
        firstRun={request.source !== 'settings'}
        aiProvider={context.settings.aiProvider}
        onClose={close}
        onUseDefaultVault={actions.openDefaultFolder}
        onConnectVault={actions.connectFolder}
        onAddExampleTasks={() => actions.addExampleTasks(welcomeExampleInputs())}
        onChooseProvider={actions.chooseAiProvider}
        onUseApp={() => actions.finishWelcomeTour('skip')}
        onOpenSettings={() => actions.finishWelcomeTour('settings')}
        onOpenPro={() => actions.finishWelcomeTour('pro')}
      />
    ),
    quickCapture: () => <QuickAddDialog onSave={actions.saveNewTask} onClose={close} />,
    addTask: (request) => (
      <AddTaskDialog
        quadrant={asQuadrant(request.quadrant)}
        onSave={actions.saveNewTask}
        onClose={close}
      />
    ),
    schedule: (request) => (
      <ScheduleDialog
        task={request.task}
        onSave={(patch) => actions.saveSchedule(request.task, patch)}
        onClose={close}
      />
    ),
    tagsPriority: (request) => (
      <TagsPriorityDialog
        task={request.task}
        onSave={(patch) => actions.saveTagsAndPriority(request.task, patch)}
        onClose={close}
      />
    ),
    deleteTask: (request) => (
      <DeleteTaskDialog
        task={request.task}
        hasTaskFolder={root !== null}
        onSave={({ skipConfirmation }) => actions.confirmDeleteTask(request.task, skipConfirmation)}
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
