import { invoke, isDesktopApp } from '../bridge/bridge';
import type { VaultRoot } from '../store/storeTypes';

// Page wrappers of the back end's Quick Add, quit and automatic-backup commands.

export async function consumeQuickAddRequest(): Promise<boolean> {
  if (!isDesktopApp()) return false;
  try {
    return (await invoke('app_consume_quick_add_request')) === true;
  } catch {
    return false;
  }
}

export async function quitApp(): Promise<void> {
  if (!isDesktopApp()) return;
  await invoke('app_quit');
}

export interface QuickAddShortcutAnswer {
  choice?: unknown;
  registered?: unknown;
  accelerator?: unknown;
  message?: unknown;
}

export async function setQuickAddShortcut(choice: string): Promise<QuickAddShortcutAnswer | null> {
  if (!isDesktopApp()) return null;
  return (await invoke<QuickAddShortcutAnswer | null>('app_set_quick_add_shortcut', {
    choice,
  })) as QuickAddShortcutAnswer | null;
}

export interface AutoBackupStatus {
  created?: boolean;
  latest?: string | null;
  folder?: string | null;
}

export async function runAutoBackup(rootPath: string, today: string): Promise<AutoBackupStatus> {
  return (await invoke<AutoBackupStatus | null>('vault_auto_backup', { rootPath, today })) ?? {};
}

// Opens the folder of this task folder's daily backups; false where that does not apply.
export async function openAutoBackupFolder(folder: VaultRoot | null | undefined): Promise<boolean> {
  if (!isDesktopApp() || folder?.kind !== 'desktop') return false;
  await invoke('vault_open_auto_backup_folder', { rootPath: folder.path });
  return true;
}
