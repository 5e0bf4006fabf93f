import type { Task } from '@quillmark/core';

export type HistoryDirection = 'undo' | 'redo';

// One task in an undo step: snapshots before and after the change (null when absent).
export interface TaskChange {
  id: string;
  before: Task | null;
  after: Task | null;
}

// One undo step. An empty mergeKey never merges.
export interface HistoryEntry {
  changes: TaskChange[];
  mergeKey: string;
  recordedAt: number;
}

export interface HistoryStacks {
  undo: HistoryEntry[];
  redo: HistoryEntry[];
}

export const HISTORY_LIMIT = 50;
export const MERGE_WINDOW_MS = 5000;
