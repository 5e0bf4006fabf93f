export type { HistoryDirection, HistoryEntry, HistoryStacks, TaskChange } from './historyTypes';
export { HISTORY_LIMIT, MERGE_WINDOW_MS } from './historyTypes';
export { diffTaskLists } from './diffTaskLists';
export { mergeTaskChanges } from './mergeTaskChanges';
export { applyChangesInMemory } from './applyChangesInMemory';
export { recordInto, rebaseStacks } from './historyStacks';
export {
  useUndoHistory,
  type ApplyHistory,
  type UndoHistory,
  type RecordOptions,
} from './useUndoHistory';
export { historyFailureText } from './historyTexts';
