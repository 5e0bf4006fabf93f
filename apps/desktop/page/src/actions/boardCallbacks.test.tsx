import { normalizeTask, type Task } from '@quillmark/core';
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { BoardCallbacks } from '../views/boardTypes';
import { fakeFolder } from './testing/fakeFolder';
import { useTestFrame } from './testing/useTestFrame';

const task = (id: string, extra: Partial<Task> = {}): Task =>
  normalizeTask({ id, title: id, createdAt: 'c', updatedAt: 'u', ...extra });

async function frame(tasks: Task[] = []) {
  let clock = 0;
  const folder = fakeFolder(tasks);
  const hook = renderHook(() =>
    useTestFrame({
      now: () => clock,
      sessionStore: folder.sessionStore,
      context: { store: folder.ops },
    }),
  );
  await act(() => hook.result.current.session.openVaultFolder({}));
  return { hook, folder, at: (ms: number) => void (clock = ms) };
}

describe('board callbacks', () => {
  it('fits the callbacks the board and the lists take', async () => {
    const { hook } = await frame();
    const callbacks: BoardCallbacks = hook.result.current.actions;
    expect(callbacks.onReorder).toBe(hook.result.current.actions.moveTaskOnBoard);
  });

  it('the inline add closes on success and stays open when the add failed', async () => {
    const { hook, folder } = await frame();
    act(() => hook.result.current.actions.onBeginAdd(2));
    expect(hook.result.current.inlineAdd).toBe(2);
    folder.failNextWrite('disk full');
    let answer = true;
    await act(async () => {
      answer = await hook.result.current.actions.onAdd(2, 'Plan trip');
    });
    expect(answer).toBe(false);
    expect(hook.result.current.inlineAdd).toBe(2);
    await act(async () => {
      answer = await hook.result.current.actions.onAdd(2, 'Plan trip');
    });
    expect(answer).toBe(true);
    expect(hook.result.current.inlineAdd).toBeNull();
    expect(hook.result.current.state.tasks.map((t) => [t.title, t.quadrant])).toEqual([
      ['Plan trip', 2],
    ]);
  });

  it('notes edits within 5 s are one undo step, a title edit is its own', async () => {
    const { hook, at } = await frame([task('a')]);
    const current = () => hook.result.current.state.tasks[0];
    await act(() => hook.result.current.actions.onNotesChange(current(), 'one'));
    at(3000);
    await act(() => hook.result.current.actions.onNotesChange(current(), 'one two'));
    act(() => hook.result.current.actions.onRequestEdit(current()));
    expect(hook.result.current.editing).toBe('a');
    await act(() => hook.result.current.actions.onEditDone(current(), ' Renamed '));
    expect(hook.result.current.editing).toBeNull();
    expect(current()).toMatchObject({ title: 'Renamed', notes: 'one two' });
    await act(() => hook.result.current.actions.undo());
    expect(current()).toMatchObject({ title: 'a', notes: 'one two' });
    await act(() => hook.result.current.actions.undo());
    expect(current()).toMatchObject({ title: 'a', notes: '' });
    expect(hook.result.current.history.canUndo).toBe(false);
  });
});
