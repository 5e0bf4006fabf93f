import type { MatrixProfile, Task } from '@quillmark/core';
import type { FrameActions } from '../actions';
import type { AppSettingsState } from '../settings/useAppSettings';
import type { OpenAtLoginState } from '../settings/useOpenAtLogin';
import { NoticesDialog } from '../settingsDialog/NoticesDialog';
import type { AccountTabInputs } from '../account/accountTabTypes';
import type { AiTabInputs } from '../ai/aiTabTypes';
import { SettingsDialog } from '../settingsDialog/SettingsDialog';
import type { StoreSession } from '../store/storeSession';
import type { VaultRoot } from '../store/storeTypes';
import type { TranslateFn } from '../texts/translator';
import { welcomeExampleInputs } from '../tour/welcomeExamples';
import { WelcomeTour } from '../tour/WelcomeTour';
import type { DialogRenderers } from '../dialogs/DialogHost';
import type { DialogRequest } from '../shared/dialogRequest';
import type { AutoBackupState } from './useAutoBackup';
import type { QuickAddShortcutState } from './useQuickAddShortcut';
import { vaultDescription } from './vaultDescription';

// What the settings dialog, the notices and the welcome tour get from the frame.
export interface SettingsDialogContext {
  t: TranslateFn;
  session: StoreSession;
  root: VaultRoot | null;
  tasks: readonly Task[];
  profiles: readonly MatrixProfile[];
  defaultPath: string;
  recentPaths: readonly string[];
  storageStatus: string;
  settings: AppSettingsState;
  startup: OpenAtLoginState;
  quickAddShortcut: QuickAddShortcutState;
  autoBackup: AutoBackupState;
  actions: FrameActions;
  aiTab?: AiTabInputs;
  accountTab?: AccountTabInputs;
  quit: () => void;
  openDialog: (request: DialogRequest) => void;
  close: () => void;
}

function taskCounts(tasks: readonly Task[]): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const task of tasks) counts[task.matrixId] = (counts[task.matrixId] ?? 0) + 1;
  return counts;
}

export function settingsDialogs(context: SettingsDialogContext): DialogRenderers {
  const { t, session, root, actions, settings, close, openDialog } = context;
  const folderDescription = vaultDescription(root, t);
  const folderOpen = () => session.getState().root !== null;

  return {
    settings: (request) => (
      <SettingsDialog
        folder={root}
        folderDescription={folderDescription}
        initialTab={request.tab}
        settings={settings.appSettings}
        onSettingsChange={settings.updateAppSettings}
        showEmptyGuide={settings.showEmptyGuide}
        onShowEmptyGuideChange={settings.updateShowEmptyGuide}
        startupState={context.startup.startupState}
        startupBusy={context.startup.startupBusy}
        onStartupChange={context.startup.updateStartupEnabled}
        quickAddShortcut={context.quickAddShortcut}
        matrixProfiles={context.profiles}
        matrixTaskCounts={taskCounts(context.tasks)}
        storageStatus={context.storageStatus}
        defaultFolderPath={context.defaultPath}
        recentFolderPaths={context.recentPaths}
        autoBackup={context.autoBackup}
        aiTab={context.aiTab}
        accountTab={context.accountTab}
        onChooseFolder={() => void actions.connectFolder()}
        onUseDefaultFolder={() => void actions.openDefaultFolder()}
        onUseRecentFolder={(path) => void actions.openRecentFolder(path)}
        onRereadFolder={() => void actions.rereadTaskFolder()}
        onShowFolder={() => void actions.openTaskFolder()}
        onShowTrashFolder={() => void actions.openTrashFolder()}
        onOpenTrash={() => openDialog({ type: 'trash' })}
        onOpenConflicts={() => openDialog({ type: 'conflicts' })}
        onBackupNow={() => void actions.backupNow()}
        onShowBackups={() => void actions.openAutoBackupFolder()}
        onExport={(format) => void actions.exportTaskList(format)}
        onRenameMatrix={actions.renameMatrix}
        onDeleteMatrix={actions.removeMatrix}
        onShowWelcomeTour={actions.showWelcomeTour}
        onOpenNotices={() => openDialog({ type: 'notices' })}
        onOpenLogFolder={() => void actions.openLogFolder()}
        onOpenPrivacyPolicy={() => void actions.openPrivacyPolicy()}
        onQuit={context.quit}
        onClose={close}
      />
    ),
    notices: () => <NoticesDialog onClose={() => openDialog({ type: 'settings', tab: 'about' })} />,
    welcome: (request) => (
      <WelcomeTour
        folder={root}
        folderDescription={folderDescription}
        defaultFolderPath={context.defaultPath}
        firstRun={request.source !== 'settings'}
        aiProvider={settings.appSettings.aiProvider}
        proAvailable={context.aiTab?.proSummary?.configured !== false}
        onClose={close}
        onUseDefaultVault={async () => {
          await actions.openDefaultFolder();
          return folderOpen();
        }}
        onConnectVault={async () => {
          await actions.connectFolder();
          return folderOpen();
        }}
        onAddExampleTasks={() => actions.addExampleTasks(welcomeExampleInputs())}
        onChooseProvider={actions.chooseAiProvider}
        onUseApp={() => actions.finishWelcomeTour('skip')}
        onOpenSettings={() => actions.finishWelcomeTour('settings')}
        onOpenPro={() => actions.finishWelcomeTour('pro')}
      />
    ),
  };
}
