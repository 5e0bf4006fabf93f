import { mergeTaskChanges } from './mergeTaskChanges';
import {
  HISTORY_LIMIT,
  MERGE_WINDOW_MS,
  type HistoryEntry,
  type HistoryStacks,
  type TaskChange,
} from './historyTypes';

export function pushEntry(stack: readonly HistoryEntry[], entry: HistoryEntry): HistoryEntry[] {
  const next = [...stack, entry];
  return next.length > HISTORY_LIMIT ? next.slice(next.length - HISTORY_LIMIT) : next;
}

// Records a step, merging it into the newest one when the keys match within the window.
export function recordInto(
  stacks: HistoryStacks,
  changes: TaskChange[],
  mergeKey: string,
  at: number,
): HistoryStacks {
  if (changes.length === 0) return stacks;
  const newest = stacks.undo[stacks.undo.length - 1];
  if (
    mergeKey !== '' &&
    newest !== undefined &&
    newest.mergeKey === mergeKey &&
    at - newest.recordedAt <= MERGE_WINDOW_MS &&
    stacks.redo.length === 0
  ) {
    const merged: HistoryEntry = {
      changes: mergeTaskChanges(newest.changes, changes),
      mergeKey,
      recordedAt: at,
    };
    return { undo: [...stacks.undo.slice(0, -1), merged], redo: [] };
  }
  return { undo: pushEntry(stacks.undo, { changes, mergeKey, recordedAt: at }), redo: [] };
}

function rebaseSide(
  stack: HistoryEntry[],
  side: 'before' | 'after',
  change: TaskChange,
): HistoryEntry[] {
  const hash = change.before?.contentHash;
  let touched = false;
  const next = stack.map((entry) => {
    let entryTouched = false;
    const changes = entry.changes.map((item) => {
      if (item.id !== change.id || !item[side]?.contentHash) return item;
      if (item[side]!.contentHash !== hash) return item;
      entryTouched = true;
      return { ...item, [side]: change.after };
    });
    if (!entryTouched) return entry;
    touched = true;
    return { ...entry, changes };
  });
  return touched ? next : stack;
}

// Follows writes that are not steps of their own, so a later undo expects the file as it is.
export function rebaseStacks(stacks: HistoryStacks, changes: readonly TaskChange[]): HistoryStacks {
  let { undo, redo } = stacks;
  for (const change of changes) {
    if (!change.before?.contentHash || !change.after) continue;
    undo = rebaseSide(undo, 'after', change);
    redo = rebaseSide(redo, 'before', change);
  }
  return undo === stacks.undo && redo === stacks.redo ? stacks : { undo, redo };
}
