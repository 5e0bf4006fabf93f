import { normalizeTask, type Task } from '@quillmark/core';
import { act, cleanup, fireEvent, render, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeFolder, type FakeFolder } from '../actions/testing/fakeFolder';
import { useTestFrame } from '../actions/testing/useTestFrame';
import { FrameViewSwitch } from './FrameViewSwitch';
import { useFocusFollow } from './useFocusFollow';
import { computeViewContents } from './viewContents';

const task = (id: string, title: string): Task =>
  normalizeTask({ id, title, quadrant: 1, createdAt: 'c', updatedAt: 'u' });

// Every task write waits until the test lets the held ones through.
function holdWrites(folder: FakeFolder) {
  const held: (() => void)[] = [];
  const update = folder.ops.updateTask!;
  folder.ops.updateTask = (...args) =>
    new Promise<void>((resolve) => held.push(resolve)).then(() => update(...args));
  return {
    count: () => held.length,
    release: async () => {
      await act(async () => {
        for (const open of held.splice(0)) open();
      });
    },
  };
}

function Board({ folder }: { folder: FakeFolder }) {
  const followFocus = useFocusFollow();
  const frame = useTestFrame({
    sessionStore: folder.sessionStore,
    context: { store: folder.ops, followFocus },
  });
  const contents = computeViewContents(frame.state.tasks, 'general', new Date());
  return (
    <>
      <button type="button" onClick={() => void frame.session.openVaultFolder({})}>
        open
      </button>
      <FrameViewSwitch
        view="matrix"
        matrix={null}
        contents={contents}
        searching={false}
        today="2026-01-01"
        inlineAddQuadrant={null}
        expandedNotes={new Set()}
        editingTaskId={frame.editing}
        actions={frame.actions}
      />
    </>
  );
}

const focused = () => document.activeElement as HTMLElement;
const row = (id: string) => document.querySelector(`[data-task-id="${id}"]`) as HTMLElement;
const editorOf = (id: string) => row(id)?.querySelector<HTMLInputElement>('.task-edit-input');

async function startEditing(id: string) {
  row(id).focus();
  await act(async () => void fireEvent.keyDown(row(id), { key: 'F2' }));
  const editor = editorOf(id)!;
  expect(focused()).toBe(editor);
  return editor;
}

async function renderBoard(tasks: Task[]) {
  const folder = fakeFolder(tasks);
  const view = render(<Board folder={folder} />);
  await act(async () => void fireEvent.click(view.getByText('open')));
  await waitFor(() => expect(row(tasks[0].id)).not.toBeNull());
  return { folder, writes: holdWrites(folder) };
}

describe('title editing while a save is held', () => {
  beforeEach(() => {
    vi.stubGlobal('matchMedia', (query: string) => ({
      matches: query.includes('reduce'),
      addEventListener: () => {},
      removeEventListener: () => {},
    }));
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  it("keeps the second editor open, focused and as typed when the first title's save answers", async () => {
    const { folder, writes } = await renderBoard([task('a', 'Alpha'), task('b', 'Beta')]);

    const first = await startEditing('a');
    fireEvent.change(first, { target: { value: 'Alpha one' } });
    await act(async () => void fireEvent.keyDown(first, { key: 'Enter' }));
    expect(writes.count()).toBe(1);
    // The row shows the new title while its save is held, and has the focus back.
    expect(editorOf('a')).toBeNull();
    expect(row('a').getAttribute('aria-label')).toBe('Alpha one');
    await waitFor(() => expect(focused()).toBe(row('a')));

    const second = await startEditing('b');
    fireEvent.change(second, { target: { value: 'Beta t' } });
    await writes.release();
    await act(async () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));
    expect(editorOf('b')).toBe(second);
    expect(focused()).toBe(second);
    expect(second.value).toBe('Beta t');
    fireEvent.change(second, { target: { value: 'Beta two' } });
    await act(async () => void fireEvent.keyDown(second, { key: 'Enter' }));
    await writes.release();

    expect(
      folder
        .list()
        .map((t) => t.title)
        .sort(),
    ).toEqual(['Alpha one', 'Beta two']);
    await waitFor(() => expect(focused()).toBe(row('b')));
  });

  it('saves a title typed into a row whose completion answers meanwhile', async () => {
    const { folder, writes } = await renderBoard([task('a', 'Alpha'), task('b', 'Beta')]);
    const check = row('a').querySelector('.done-check') as HTMLButtonElement;
    check.focus();
    await act(async () => void fireEvent.click(check));
    await waitFor(() => expect(writes.count()).toBe(1));

    const editor = await startEditing('a');
    fireEvent.change(editor, { target: { value: 'Alpha, done' } });
    await writes.release();
    await waitFor(() => expect(row('a')).toBeNull());
    await writes.release();

    await waitFor(() =>
      expect(folder.files.get('a')).toMatchObject({ title: 'Alpha, done', completed: true }),
    );
    expect(focused()).not.toBe(document.body);
  });
});
