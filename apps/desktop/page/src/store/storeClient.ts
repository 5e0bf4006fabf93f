import { systemClock, type ClockLike, type MatrixProfile, type Task } from '@quillmark/core';
import type { ConflictCopy, TrashItem } from '@quillmark/markdown-store';
import { isDesktopApp } from '../bridge/bridge';
import { translate } from '../texts';
import {
  addDesktopTask,
  applyDesktopHistory,
  backupDesktopVault,
  deleteDesktopTask,
  discardDesktopConflictCopy,
  keepDesktopConflictCopy,
  listDesktopConflictCopies,
  listDesktopTrash,
  readDesktopMatrices,
  restoreDesktopTrash,
  saveDesktopTasks,
  updateDesktopTask,
  writeDesktopMatrices,
} from './desktopStore';
import { readDesktopTasks } from './desktopTasks';
import { openDesktopVault } from './openDesktopVault';
import type {
  HistoryDirection,
  MatricesRead,
  OpenVaultOptions,
  OpenVaultResult,
  StorePrev,
  StoreResult,
  TaskChange,
  TaskListRead,
  VaultRoot,
} from './storeTypes';
import { vaultCommands } from './vaultCommands';

// The folder store a browser offers when it can pick and write a folder itself.
export interface BrowserFolderStore {
  available(): boolean;
  openBrowserVault(): Promise<OpenVaultResult>;
  addTask(
    root: VaultRoot,
    input: unknown,
    clock: ClockLike,
    prev?: StorePrev,
  ): Promise<StoreResult>;
  updateTask(root: VaultRoot, task: Task, prev?: StorePrev): Promise<StoreResult>;
  saveTasks(root: VaultRoot, tasks: Task[], prev?: StorePrev): Promise<StoreResult>;
  deleteTask(root: VaultRoot, task: Task): Promise<StoreResult>;
  applyHistory(
    root: VaultRoot,
    changes: TaskChange[],
    direction: HistoryDirection,
  ): Promise<StoreResult>;
  listConflictCopies(root: VaultRoot): Promise<ConflictCopy[]>;
  keepConflictCopy(root: VaultRoot, item: ConflictCopy): Promise<StoreResult>;
  discardConflictCopy(root: VaultRoot, item: ConflictCopy): Promise<void>;
  listTrash(root: VaultRoot): Promise<TrashItem[]>;
  restoreFromTrash(root: VaultRoot, item: TrashItem): Promise<StoreResult>;
  readMatrices(root: VaultRoot): Promise<MatricesRead>;
  writeMatrices(root: VaultRoot, profiles: MatrixProfile[]): Promise<unknown>;
}

let browserStore: BrowserFolderStore | null = null;

export function registerBrowserFolderStore(store: BrowserFolderStore | null): void {
  browserStore = store;
}

function notConnected(): Error {
  return new Error(translate('vault.notConnected'));
}

type Route<T> = {
  desktop: (path: string) => Promise<T>;
  browser: (store: BrowserFolderStore) => Promise<T>;
};

function route<T>(root: VaultRoot | null | undefined, ways: Route<T>): Promise<T> {
  if (root?.kind === 'desktop') return ways.desktop(root.path);
  if (root?.kind === 'browser' && browserStore) return ways.browser(browserStore);
  return Promise.reject(notConnected());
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
) =>
  route(root, {
    desktop: (path) => addDesktopTask(path, input, clock, prev),
    browser: (store) => store.addTask(root!, input, clock, prev),
  });

export const updateTask = (root: VaultRoot | null, task: Task, prev?: StorePrev) =>
  route(root, {
    desktop: (path) => updateDesktopTask(path, task, prev),
    browser: (store) => store.updateTask(root!, task, prev),
  });

export const saveTasks = (root: VaultRoot | null, tasks: Task[], prev?: StorePrev) =>
  route(root, {
    desktop: (path) => saveDesktopTasks(path, tasks, prev),
    browser: (store) => store.saveTasks(root!, tasks, prev),
  });

export const deleteTask = (root: VaultRoot | null, task: Task) =>
  route(root, {
    desktop: (path) => deleteDesktopTask(path, task),
    browser: (store) => store.deleteTask(root!, task),
  });

export const applyHistory = (
  root: VaultRoot | null,
  changes: TaskChange[],
  direction: HistoryDirection,
) =>
  route(root, {
    desktop: (path) => applyDesktopHistory(path, changes, direction),
    browser: (store) => store.applyHistory(root!, changes, direction),
  });

export const listConflictCopies = (root: VaultRoot | null) =>
  route(root, {
    desktop: (path) => listDesktopConflictCopies(path),
    browser: (store) => store.listConflictCopies(root!),
  });

export const keepConflictCopy = (root: VaultRoot | null, item: ConflictCopy) =>
  route(root, {
    desktop: (path) => keepDesktopConflictCopy(path, item),
    browser: (store) => store.keepConflictCopy(root!, item),
  });

export const discardConflictCopy = (root: VaultRoot | null, item: ConflictCopy) =>
  route(root, {
    desktop: (path) => discardDesktopConflictCopy(path, item),
    browser: (store) => store.discardConflictCopy(root!, item),
  });

export const listTrash = (root: VaultRoot | null) =>
  route(root, {
    desktop: (path) => listDesktopTrash(path),
    browser: (store) => store.listTrash(root!),
  });

export const restoreFromTrash = (root: VaultRoot | null, item: TrashItem) =>
  route(root, {
    desktop: (path) => restoreDesktopTrash(path, item),
    browser: (store) => store.restoreFromTrash(root!, item),
  });

export const readMatrices = (root: VaultRoot | null) =>
  route(root, {
    desktop: (path) => readDesktopMatrices(path),
    browser: (store) => store.readMatrices(root!),
  });

export const writeMatrices = (root: VaultRoot | null, profiles: MatrixProfile[]) =>
  route<unknown>(root, {
    desktop: (path) => writeDesktopMatrices(path, profiles),
    browser: (store) => store.writeMatrices(root!, profiles),
  });

// Starts the back end's watcher; other kinds of folder have none.
export async function watchVault(root: VaultRoot | null): Promise<boolean> {
  if (root?.kind !== 'desktop') return false;
  await vaultCommands.watch(root.path);
  return true;
}

export const rereadDesktop = (root: VaultRoot | null): Promise<TaskListRead> =>
  desktopOnly(root, 'vault.notConnected', (path) => readDesktopTasks(path));

export const backupVault = (root: VaultRoot | null, clock: ClockLike = systemClock) =>
  desktopOnly(root, 'vault.backupUnavailable', (path) => backupDesktopVault(path, clock));
