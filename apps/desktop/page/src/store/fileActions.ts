import type { Task } from '@quillmark/core';
import { isDesktopApp } from '../bridge/bridge';
import type { VaultRoot } from './storeTypes';
import { vaultCommands } from './vaultCommands';

// File actions of the desktop app; false without calling anything where they do not apply.

function desktopPath(root: VaultRoot | null | undefined): string | null {
  return isDesktopApp() && root?.kind === 'desktop' ? root.path : null;
}

export async function openTaskInEditor(root: VaultRoot | null, task: Task): Promise<boolean> {
  const rootPath = desktopPath(root);
  if (rootPath === null || !task.path) return false;
  await vaultCommands.openMarkdownFile(rootPath, task.path);
  return true;
}

export async function revealTaskFile(root: VaultRoot | null, task: Task): Promise<boolean> {
  const rootPath = desktopPath(root);
  if (rootPath === null || !task.path) return false;
  await vaultCommands.revealTaskFile(rootPath, task.path);
  return true;
}

export async function openVaultFolderInExplorer(root: VaultRoot | null): Promise<boolean> {
  const rootPath = desktopPath(root);
  if (rootPath === null) return false;
  await vaultCommands.openFolder(rootPath);
  return true;
}

export async function openTrashFolder(root: VaultRoot | null): Promise<boolean> {
  const rootPath = desktopPath(root);
  if (rootPath === null) return false;
  await vaultCommands.openTrashFolder(rootPath);
  return true;
}

export async function openAutoBackupFolder(root: VaultRoot | null): Promise<boolean> {
  const rootPath = desktopPath(root);
  if (rootPath === null) return false;
  await vaultCommands.openAutoBackupFolder(rootPath);
  return true;
}
