import { systemClock, type ClockLike, type MatrixProfile, type Task } from '@quillmark/core';
import type { ConflictCopy, TrashItem } from '@quillmark/markdown-store';
import { isDesktopApp } from '../bridge/bridge';
import { translate } from '../texts';
import { backupDesktopVault, desktopFolder } from './desktopFolder';
import {
  addFolderTask,
  applyFolderHistory,
  deleteFolderTask,
  discardFolderConflictCopy,
  keepFolderConflictCopy,
  listFolderConflictCopies,
  listFolderTrash,
  readFolderMatrices,
  restoreFolderTrash,
  saveFolderTasks,
  updateFolderTask,
  writeFolderMatrices,
} from './folderStore';
import { readDesktopChanges, readDesktopTasks } from './desktopTasks';
import { openDesktopVault } from './openDesktopVault';
import type { TaskFolder } from './taskFolder';
import type {
  HistoryDirection,
  OpenVaultOptions,
  OpenVaultResult,
  StorePrev,
  TaskChange,
  TaskListRead,
  VaultRoot,
} from './storeTypes';
import { vaultCommands } from './vaultCommands';

// The folder store a browser offers when it can pick and write a folder itself.
export interface BrowserFolderStore {
  available(): boolean;
  openBrowserVault(): Promise<OpenVaultResult>;
  folder(handle: FileSystemDirectoryHandle): TaskFolder;
}

let browserStore: BrowserFolderStore | null = null;

export function registerBrowserFolderStore(store: BrowserFolderStore | null): void {
  browserStore = store;
}

function notConnected(): Error {
  return new Error(translate('vault.notConnected'));
}

// The open folder as the store operations use it; none for an unknown kind.
function folderOf(root: VaultRoot | null | undefined): TaskFolder | null {
  if (root?.kind === 'desktop') return desktopFolder(root.path);
  if (root?.kind === 'browser' && browserStore) return browserStore.folder(root.handle);
  return null;
}

function withFolder<T>(
  root: VaultRoot | null | undefined,
  run: (folder: TaskFolder) => Promise<T>,
): Promise<T> {
  const folder = folderOf(root);
  return folder ? run(folder) : Promise.reject(notConnected());
}

function desktopOnly<T>(
  root: VaultRoot | null | undefined,
  failKey: string,
  run: (path: string) => Promise<T>,
) {
  if (root?.kind === 'desktop') return run(root.path);
  return Promise.reject(new Error(translate(failKey)));
}

export function storeAvailable(): boolean {
  return isDesktopApp() || (browserStore?.available() ?? false);
}

export async function defaultRootPath(): Promise<string | null> {
  return isDesktopApp() ? vaultCommands.defaultRoot() : null;
}

// Every folder command but the layout's creation refuses a folder that is not there; reading
// the matrix list is the lightest of them.
export async function desktopFolderExists(path: string): Promise<boolean> {
  if (!isDesktopApp()) return false;
  return vaultCommands.readMatrices(path).then(
    () => true,
    () => false,
  );
}

export async function adoptRoots(paths: string[]): Promise<string[]> {
  if (!isDesktopApp()) return [];
  const distinct = [...new Set(paths.filter((path) => typeof path === 'string' && path !== ''))];
  try {
    const adopted = await vaultCommands.adoptRoots(distinct);
    return Array.isArray(adopted) ? adopted : [];
  } catch {
    return [];
  }
}

export async function openVault(options: OpenVaultOptions = {}): Promise<OpenVaultResult> {
  if (isDesktopApp()) return openDesktopVault(options);
  if (browserStore?.available()) return browserStore.openBrowserVault();
  throw new Error(translate('vault.cannotChoose'));
}

export const addTask = (
  root: VaultRoot | null,
  input: unknown,
  clock: ClockLike = systemClock,
  prev?: StorePrev,
) => withFolder(root, (folder) => addFolderTask(folder, input, clock, prev));

export const updateTask = (root: VaultRoot | null, task: Task, prev?: StorePrev) =>
  withFolder(root, (folder) => updateFolderTask(folder, task, prev));

export const saveTasks = (root: VaultRoot | null, tasks: Task[], prev?: StorePrev) =>
  withFolder(root, (folder) => saveFolderTasks(folder, tasks, prev));

export const deleteTask = (root: VaultRoot | null, task: Task) =>
  withFolder(root, (folder) => deleteFolderTask(folder, task));

export const applyHistory = (
  root: VaultRoot | null,
  changes: TaskChange[],
  direction: HistoryDirection,
) => withFolder(root, (folder) => applyFolderHistory(folder, changes, direction));

export const listConflictCopies = (root: VaultRoot | null) =>
  withFolder(root, (folder) => listFolderConflictCopies(folder));

export const keepConflictCopy = (root: VaultRoot | null, item: ConflictCopy) =>
  withFolder(root, (folder) => keepFolderConflictCopy(folder, item));

export const discardConflictCopy = (root: VaultRoot | null, item: ConflictCopy) =>
  withFolder(root, (folder) => discardFolderConflictCopy(folder, item));

export const listTrash = (root: VaultRoot | null) =>
  withFolder(root, (folder) => listFolderTrash(folder));

export const restoreFromTrash = (root: VaultRoot | null, item: TrashItem) =>
  withFolder(root, (folder) => restoreFolderTrash(folder, item));

export const readMatrices = (root: VaultRoot | null) =>
  withFolder(root, (folder) => readFolderMatrices(folder));

export const writeMatrices = (root: VaultRoot | null, profiles: MatrixProfile[]) =>
  withFolder<unknown>(root, (folder) => writeFolderMatrices(folder, profiles));

// Starts the back end's watcher; other kinds of folder have none.
export async function watchVault(root: VaultRoot | null): Promise<boolean> {
  if (root?.kind !== 'desktop') return false;
  await vaultCommands.watch(root.path);
  return true;
}

export const rereadDesktop = (root: VaultRoot | null): Promise<TaskListRead> =>
  desktopOnly(root, 'vault.notConnected', (path) => readDesktopTasks(path));

// The folder read again after a change notice; null when it holds what was read and saved since.
export const rereadDesktopChanges = (root: VaultRoot | null): Promise<TaskListRead | null> =>
  desktopOnly(root, 'vault.notConnected', (path) => readDesktopChanges(path));

export const backupVault = (root: VaultRoot | null, clock: ClockLike = systemClock) =>
  desktopOnly(root, 'vault.backupUnavailable', (path) => backupDesktopVault(path, clock));
