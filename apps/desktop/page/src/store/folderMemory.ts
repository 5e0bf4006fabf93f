import type { PageStorage } from '../settings/pageStorage';
import { storageKeys } from '../settings/storageKeys';

// The folders opened last, kept in the page's local storage.
export const VAULT_PATH_KEY = storageKeys.vaultPath;
export const RECENT_VAULT_PATHS_KEY = storageKeys.recentVaultPaths;
export const MAX_RECENT_PATHS = 5;

export type PathStorage = Pick<PageStorage, 'read' | 'write'>;

function readItem(storage: PathStorage | null | undefined, key: string): string {
  try {
    return storage?.read(key) ?? '';
  } catch {
    return '';
  }
}

function writeItem(storage: PathStorage | null | undefined, key: string, value: string): void {
  try {
    storage?.write(key, value);
  } catch {
    // A full or blocked storage only loses the memory of recent folders.
  }
}

export function cleanPathList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const result: string[] = [];
  const seen = new Set<string>();
  for (const entry of value) {
    if (result.length >= MAX_RECENT_PATHS) break;
    const text = String(entry ?? '').trim();
    if (text === '') continue;
    const key = text.toLowerCase();
    if (seen.has(key)) continue;
    seen.add(key);
    result.push(text);
  }
  return result;
}

function storedList(storage: PathStorage | null | undefined): unknown[] {
  const raw = readItem(storage, RECENT_VAULT_PATHS_KEY);
  if (raw === '') return [];
  try {
    const parsed: unknown = JSON.parse(raw);
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

export function readLastVaultPath(storage: PathStorage | null | undefined): string {
  return readItem(storage, VAULT_PATH_KEY);
}

export function readRecentPaths(storage: PathStorage | null | undefined): string[] {
  return cleanPathList([readLastVaultPath(storage), ...storedList(storage)]);
}

export function rememberVaultPath(storage: PathStorage | null | undefined, path: string): string[] {
  const list = cleanPathList([path, ...readRecentPaths(storage)]);
  writeItem(storage, VAULT_PATH_KEY, path);
  writeItem(storage, RECENT_VAULT_PATHS_KEY, JSON.stringify(list));
  return list;
}

// A task folder kept inside the folder named after the app identifier, by an early version.
export function isOldAppDataVault(path: string): boolean {
  return /[\\/]raz\.adedidirazo\.ziro[\\/]task vault$/i.test(path ?? '');
}

export function recentPathsForDisplay(
  list: unknown,
  currentPath: string | null | undefined,
): string[] {
  const current = (currentPath ?? '').trim().toLowerCase();
  return cleanPathList(list).filter(
    (path) => path.toLowerCase() !== current && !isOldAppDataVault(path),
  );
}
