import { VAULT_LAYOUT } from '@quillmark/markdown-store';
import type { OpenVaultResult } from '../storeTypes';
import { folderAt, type DirectoryLike } from './folderAccess';
import { readBrowserTasks } from './readBrowserTasks';

type DirectoryPicker = (options: { mode: 'readwrite' }) => Promise<FileSystemDirectoryHandle>;

export function directoryPicker(): DirectoryPicker | null {
  const picker = (globalThis as { showDirectoryPicker?: unknown }).showDirectoryPicker;
  return typeof picker === 'function' ? (picker as DirectoryPicker).bind(globalThis) : null;
}

export const asDirectory = (handle: FileSystemDirectoryHandle) =>
  handle as unknown as DirectoryLike;

const LAYOUT = [
  VAULT_LAYOUT.active,
  VAULT_LAYOUT.completed,
  VAULT_LAYOUT.archive,
  VAULT_LAYOUT.trash,
];

// Creates the task layout in a picked folder and reads its tasks.
export async function openPickedFolder(
  handle: FileSystemDirectoryHandle,
): Promise<OpenVaultResult> {
  const root = asDirectory(handle);
  for (const path of LAYOUT) await folderAt(root, path, true);
  const read = await readBrowserTasks(root);
  return { root: { kind: 'browser', handle }, ...read, recreated: false };
}

// The browser's own picker in read-write mode; its cancel is an "AbortError".
export async function openBrowserVault(): Promise<OpenVaultResult> {
  const picker = directoryPicker();
  if (!picker) throw new Error('showDirectoryPicker is not available.');
  return openPickedFolder(await picker({ mode: 'readwrite' }));
}
