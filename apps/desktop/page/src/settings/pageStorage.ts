// Local storage that never throws: a failed read gives null, a failed write is dropped.
export interface StorageLike {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export interface PageStorage {
  read(key: string): string | null;
  write(key: string, value: string): void;
  remove(key: string): void;
}

function findLocalStorage(): StorageLike | null {
  try {
    if (typeof window !== 'undefined' && window.localStorage) return window.localStorage;
  } catch {
    // The window refuses access; try the global one.
  }
  try {
    const global = globalThis as { localStorage?: StorageLike };
    return global.localStorage ?? null;
  } catch {
    return null;
  }
}

export function createPageStorage(backing: () => StorageLike | null): PageStorage {
  const storage = () => {
    try {
      return backing();
    } catch {
      return null;
    }
  };
  return {
    read(key) {
      try {
        const value = storage()?.getItem(key);
        return typeof value === 'string' ? value : null;
      } catch {
        return null;
      }
    },
    write(key, value) {
      try {
        storage()?.setItem(key, value);
      } catch {
        // Full or refusing storage: the value lives in memory only.
      }
    },
    remove(key) {
      try {
        storage()?.removeItem(key);
      } catch {
        // Nothing to do.
      }
    },
  };
}

export const pageStorage: PageStorage = createPageStorage(findLocalStorage);
