import { createPageStorage, type PageStorage, type StorageLike } from '../settings/pageStorage';

export interface MemoryStorage extends PageStorage {
  items: Map<string, string>;
}

export function memoryStorage(initial: Record<string, string> = {}): MemoryStorage {
  const items = new Map(Object.entries(initial));
  const backing: StorageLike = {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
    removeItem: (key) => void items.delete(key),
  };
  return Object.assign(
    createPageStorage(() => backing),
    { items },
  );
}

export const brokenStorage: PageStorage = createPageStorage(() => ({
  getItem: () => {
    throw new Error('denied');
  },
  setItem: () => {
    throw new Error('full');
  },
  removeItem: () => {
    throw new Error('denied');
  },
}));
