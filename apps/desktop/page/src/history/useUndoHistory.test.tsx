import { normalizeTask, type Task } from '@quillmark/core';
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { HistoryEntry, TaskChange } from './historyTypes';
import { useUndoHistory, type ApplyHistory } from './useUndoHistory';

const task = (id: string, notes = ''): Task => normalizeTask({ id, title: id, notes });
const edit = (id: string, from: string, to: string): TaskChange[] => [
  { id, before: task(id, from), after: task(id, to) },
];

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function setup(apply: ApplyHistory = async () => undefined) {
  let clock = 0;
  const onError = vi.fn();
  const onApplied = vi.fn();
  const applyHistory = vi.fn(apply);
  const hook = renderHook(() => useUndoHistory(applyHistory, onError, onApplied, () => clock));
  return {
    hook,
    onError,
    onApplied,
    applyHistory,
    at: (ms: number) => void (clock = ms),
    get h() {
      return hook.result.current;
    },
  };
}

describe('useUndoHistory', () => {
  it('three notes edits 3 s apart undo as one step back to the first text', async () => {
    const s = setup();
    act(() => {
      s.h.recordChanges(edit('a', '', 'one'), { mergeKey: 'notes:a' });
      s.at(3000);
      s.h.recordChanges(edit('a', 'one', 'two'), { mergeKey: 'notes:a' });
      s.at(6000);
      s.h.recordChanges(edit('a', 'two', 'three'), { mergeKey: 'notes:a' });
    });
    expect(s.h.canUndo).toBe(true);
    await act(() => s.h.undo());
    const entry = s.applyHistory.mock.calls[0][0] as HistoryEntry;
    expect(entry.changes[0].before?.notes).toBe('');
    expect(entry.changes[0].after?.notes).toBe('three');
    expect(s.h.canUndo).toBe(false);
    expect(s.h.canRedo).toBe(true);
  });

  it('a notes edit right after an undo starts a new step and clears the redo stack', async () => {
    const s = setup();
    act(() => s.h.recordChanges(edit('a', '', 'one'), { mergeKey: 'notes:a' }));
    act(() => s.h.recordChanges(edit('b', '', 'x')));
    await act(() => s.h.undo());
    act(() => s.h.recordChanges(edit('a', 'one', 'two'), { mergeKey: 'notes:a' }));
    expect(s.h.canRedo).toBe(false);
    await act(() => s.h.undo());
    expect((s.applyHistory.mock.calls[1][0] as HistoryEntry).changes[0].before?.notes).toBe('one');
    expect(s.h.canUndo).toBe(true);
  });

  it('redo pushes the applied entry, with the rebased changes, back on the undo stack', async () => {
    const rebased = edit('a', 'fresh', 'x');
    const s = setup(async (_entry, direction) => (direction === 'undo' ? rebased : undefined));
    act(() => s.h.recordChanges(edit('a', '', 'x'), { mergeKey: 'notes:a' }));
    await act(() => s.h.undo());
    expect(s.onApplied).toHaveBeenCalledWith('undo', {
      changes: rebased,
      mergeKey: '',
      recordedAt: 0,
    });
    await act(() => s.h.redo());
    expect((s.applyHistory.mock.calls[1][0] as HistoryEntry).changes).toBe(rebased);
    expect(s.h.canUndo).toBe(true);
    expect(s.h.canRedo).toBe(false);
  });

  it('a failed apply reports the error and keeps the step for another try', async () => {
    const s = setup(async () => {
      throw new Error('disk full');
    });
    act(() => s.h.recordChanges(edit('a', '', 'x')));
    let answer = true;
    await act(async () => {
      answer = await s.h.undo();
    });
    expect(answer).toBe(false);
    expect(s.onError).toHaveBeenCalledWith(
      'undo',
      expect.objectContaining({ message: 'disk full' }),
    );
    expect(s.h.canUndo).toBe(true);
    expect(s.h.historyBusy).toBe(false);
  });

  it('a change recorded while an apply runs abandons it', async () => {
    const gate = deferred<TaskChange[] | undefined>();
    const s = setup(() => gate.promise);
    act(() => s.h.recordChanges(edit('a', '', 'x')));
    let running!: Promise<boolean>;
    act(() => {
      running = s.h.undo();
    });
    expect(s.h.historyBusy).toBe(true);
    expect(s.h.canUndo).toBe(false);
    const isCurrent = s.applyHistory.mock.calls[0][2];
    act(() => s.h.recordChanges(edit('b', '', 'y')));
    expect(isCurrent()).toBe(false);
    expect(s.h.historyBusy).toBe(false);
    await act(async () => {
      gate.resolve(undefined);
      expect(await running).toBe(false);
    });
    expect(s.onApplied).not.toHaveBeenCalled();
    expect(s.h.canRedo).toBe(false);
  });

  it('undo on an empty stack answers false; reset empties both stacks', async () => {
    const s = setup();
    expect(await s.h.undo()).toBe(false);
    act(() => s.h.recordChanges(edit('a', '', 'x')));
    await act(() => s.h.undo());
    act(() => s.h.resetHistory());
    expect(s.h.canUndo || s.h.canRedo).toBe(false);
  });
});
