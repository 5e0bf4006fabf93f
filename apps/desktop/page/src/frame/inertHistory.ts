import type { SessionHistory } from '../store/storeSession';

// Stands in for the undo history until one is connected: records nothing.
export const inertHistory: SessionHistory = {
  diffTaskLists: () => [],
  recordChanges: () => undefined,
  rebaseHistory: () => undefined,
  resetHistory: () => undefined,
  applyChangesInMemory: (tasks) => tasks,
};
