import { describe, expect, it } from 'vitest';
import {
  cleanPathList,
  isOldAppDataVault,
  readRecentPaths,
  recentPathsForDisplay,
  rememberVaultPath,
  RECENT_VAULT_PATHS_KEY,
  VAULT_PATH_KEY,
  type PathStorage,
} from './folderMemory';

function memoryStorage(
  initial: Record<string, string> = {},
): PathStorage & { data: Record<string, string> } {
  const data = { ...initial };
  return {
    data,
    read: (key) => (key in data ? data[key] : null),
    write: (key, value) => {
      data[key] = value;
    },
  };
}

describe('folder memory', () => {
  it('cleans lists: trims, skips empty and case duplicates, keeps five', () => {
    expect(cleanPathList(['  /a ', '', '/A', null, 7, '/b', '/c', '/d', '/e'])).toEqual([
      '/a',
      '7',
      '/b',
      '/c',
      '/d',
    ]);
    expect(cleanPathList('not a list')).toEqual([]);
  });

  it('reads the last path first, and survives unreadable JSON', () => {
    const storage = memoryStorage({
      [VAULT_PATH_KEY]: '/tasks/now',
      [RECENT_VAULT_PATHS_KEY]: '["/tasks/old", "/TASKS/NOW"]',
    });
    expect(readRecentPaths(storage)).toEqual(['/tasks/now', '/tasks/old']);
    storage.data[RECENT_VAULT_PATHS_KEY] = '{oops';
    expect(readRecentPaths(storage)).toEqual(['/tasks/now']);
    expect(readRecentPaths(null)).toEqual([]);
  });

  it('remembers a path first, once, with five entries in all', () => {
    const others = ['d:\\tasks', 'e:\\1', 'e:\\2', 'e:\\3', 'e:\\4', 'e:\\5'];
    const storage = memoryStorage({ [RECENT_VAULT_PATHS_KEY]: JSON.stringify(others) });
    const list = rememberVaultPath(storage, 'D:\\Tasks');
    expect(list).toEqual(['D:\\Tasks', 'e:\\1', 'e:\\2', 'e:\\3', 'e:\\4']);
    expect(storage.data[VAULT_PATH_KEY]).toBe('D:\\Tasks');
    expect(JSON.parse(storage.data[RECENT_VAULT_PATHS_KEY])).toEqual(list);
  });

  it('tolerates a storage that throws', () => {
    const broken: PathStorage = {
      read: () => {
        throw new Error('denied');
      },
      write: () => {
        throw new Error('denied');
      },
    };
    expect(rememberVaultPath(broken, '/t')).toEqual(['/t']);
  });

  it('recognises the old task folder inside the app data folder', () => {
    expect(
      isOldAppDataVault('C:\\Users\\me\\AppData\\Local\\raz.adedidirazo.ziro\\Task Vault'),
    ).toBe(true);
    expect(isOldAppDataVault('/home/me/.local/share/RAZ.adedidirazo.ziro/task vault')).toBe(true);
    expect(isOldAppDataVault('/home/me/raz.adedidirazo.ziro/Task Vault/x')).toBe(false);
  });

  it('lists recent folders without the open one and old app-data folders', () => {
    expect(
      recentPathsForDisplay(
        [' /Tasks/Home ', '/tasks/work', '/x/raz.adedidirazo.ziro/Task Vault'],
        '/tasks/home ',
      ),
    ).toEqual(['/tasks/work']);
  });
});
