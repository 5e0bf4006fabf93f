import type { MatrixProfile } from '@quillmark/core';
import type { AppSettings } from '../settings/appSettings';
import type { StartupState } from '../settings/startupState';
import type { VaultRoot } from '../store/storeTypes';
import type { AccountTabInputs } from '../account/accountTabTypes';
import type { AiTabInputs } from '../ai/aiTabTypes';

// The Quick Add shortcut as the frame reports it (registration state of the back end).
export interface QuickAddShortcutView {
  supported: boolean;
  choice: string;
  registered: boolean;
  accelerator?: string;
  message: string;
}

// The automatic backup as the frame reports it: latest date (YYYY-MM-DD) and problem text.
export interface AutoBackupView {
  latest: string;
  problem: string;
}

export type ExportFormat = 'csv' | 'json';

// Folder buttons of the settings dialog; the root runs each and reports through storageStatus.
export interface SettingsFolderActions {
  onChooseFolder: () => void;
  onUseDefaultFolder: () => void;
  // The dialog closes itself first.
  onUseRecentFolder: (path: string) => void;
  onRereadFolder: () => void;
  onShowFolder: () => void;
  onShowTrashFolder: () => void;
  onOpenTrash: () => void;
  onOpenConflicts: () => void;
  onBackupNow: () => void;
  onShowBackups: () => void;
  onExport: (format: ExportFormat) => void;
}

export interface SettingsMatrixActions {
  onRenameMatrix: (id: string, name: string) => void;
  // Answers false when the tasks could not be moved.
  onDeleteMatrix: (id: string, moveToId: string) => boolean | Promise<boolean>;
}

export interface SettingsAboutActions {
  onShowWelcomeTour: () => void;
  onOpenNotices: () => void;
  onOpenLogFolder: () => void;
  onOpenPrivacyPolicy: () => void;
  onQuit: () => void;
}

export interface SettingsDialogProps
  extends SettingsFolderActions, SettingsMatrixActions, SettingsAboutActions {
  folder: VaultRoot | null;
  folderDescription: string;
  initialTab?: string;
  settings: AppSettings;
  onSettingsChange: (patch: Partial<AppSettings>) => void;
  showEmptyGuide: boolean;
  onShowEmptyGuideChange: (show: boolean) => void;
  startupState: StartupState;
  startupBusy: boolean;
  onStartupChange: (enabled: boolean) => void;
  quickAddShortcut: QuickAddShortcutView;
  matrixProfiles: readonly MatrixProfile[];
  // Tasks of every status per matrix id.
  matrixTaskCounts: Readonly<Record<string, number>>;
  storageStatus: string;
  defaultFolderPath: string;
  recentFolderPaths: readonly string[];
  autoBackup: AutoBackupView;
  // The AI tab's keys, test and account actions; without them the tab is left out.
  aiTab?: AiTabInputs;
  // The Account tab's summary and actions; without them the tab is left out.
  accountTab?: AccountTabInputs;
  onClose: () => void;
}
