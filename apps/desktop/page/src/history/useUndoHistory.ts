import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useStableCallback } from '../shared/useStableCallback';
import { rebaseStacks, recordInto, pushEntry } from './historyStacks';
import type { HistoryDirection, HistoryEntry, HistoryStacks, TaskChange } from './historyTypes';

export type ApplyHistory = (
  entry: HistoryEntry,
  direction: HistoryDirection,
  isCurrent: () => boolean,
) => Promise<TaskChange[] | null | undefined | void>;

export interface RecordOptions {
  mergeKey?: string;
}

export interface UndoHistory {
  canUndo: boolean;
  canRedo: boolean;
  historyBusy: boolean;
  recordChanges: (changes: TaskChange[], options?: RecordOptions) => void;
  rebaseHistory: (changes: TaskChange[]) => void;
  resetHistory: () => void;
  undo: () => Promise<boolean>;
  redo: () => Promise<boolean>;
}

interface Shown {
  undoCount: number;
  redoCount: number;
  busy: boolean;
}

const EMPTY: HistoryStacks = { undo: [], redo: [] };

// The frame's undo and redo stacks. The functions keep their identity for the frame's life.
export function useUndoHistory(
  applyHistory: ApplyHistory,
  onError: (direction: HistoryDirection, error: unknown) => void,
  onApplied: (direction: HistoryDirection, entry: HistoryEntry) => void,
  now: () => number = Date.now,
): UndoHistory {
  const stacks = useRef<HistoryStacks>(EMPTY);
  const busy = useRef(false);
  const token = useRef(0);
  const [shown, setShown] = useState<Shown>({ undoCount: 0, redoCount: 0, busy: false });
  const mounted = useRef(true);
  const apply = useStableCallback(applyHistory);
  const failed = useStableCallback(onError);
  const applied = useStableCallback(onApplied);
  const clock = useStableCallback(now);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const publish = useCallback(() => {
    if (!mounted.current) return;
    const next = {
      undoCount: stacks.current.undo.length,
      redoCount: stacks.current.redo.length,
      busy: busy.current,
    };
    setShown((old) =>
      old.undoCount === next.undoCount && old.redoCount === next.redoCount && old.busy === next.busy
        ? old
        : next,
    );
  }, []);

  const abandon = useCallback(() => {
    if (!busy.current) return;
    token.current += 1;
    busy.current = false;
  }, []);

  const recordChanges = useCallback(
    (changes: TaskChange[], options: RecordOptions = {}) => {
      if (changes.length === 0) return;
      abandon();
      stacks.current = recordInto(stacks.current, changes, options.mergeKey ?? '', clock());
      publish();
    },
    [abandon, clock, publish],
  );

  const rebaseHistory = useCallback((changes: TaskChange[]) => {
    if (changes.length === 0) return;
    stacks.current = rebaseStacks(stacks.current, changes);
  }, []);

  const resetHistory = useCallback(() => {
    abandon();
    stacks.current = EMPTY;
    publish();
  }, [abandon, publish]);

  const run = useCallback(
    async (direction: HistoryDirection): Promise<boolean> => {
      const source = direction === 'undo' ? stacks.current.undo : stacks.current.redo;
      const entry = source[source.length - 1];
      if (busy.current || entry === undefined) return false;
      const mine = ++token.current;
      const isCurrent = () => token.current === mine;
      busy.current = true;
      publish();
      try {
        const result = await apply(entry, direction, isCurrent);
        if (!isCurrent()) return false;
        const done: HistoryEntry = {
          changes: Array.isArray(result) ? result : entry.changes,
          mergeKey: '',
          recordedAt: entry.recordedAt,
        };
        const { undo, redo } = stacks.current;
        stacks.current =
          direction === 'undo'
            ? { undo: undo.filter((e) => e !== entry), redo: pushEntry(redo, done) }
            : { undo: pushEntry(undo, done), redo: redo.filter((e) => e !== entry) };
        applied(direction, done);
        return true;
      } catch (error) {
        if (isCurrent()) failed(direction, error);
        return false;
      } finally {
        if (isCurrent()) busy.current = false;
        publish();
      }
    },
    [apply, applied, failed, publish],
  );

  const undo = useCallback(() => run('undo'), [run]);
  const redo = useCallback(() => run('redo'), [run]);

  return useMemo(
    () => ({
      canUndo: !shown.busy && shown.undoCount > 0,
      canRedo: !shown.busy && shown.redoCount > 0,
      historyBusy: shown.busy,
      recordChanges,
      rebaseHistory,
      resetHistory,
      undo,
      redo,
    }),
    [shown, recordChanges, rebaseHistory, resetHistory, undo, redo],
  );
}
