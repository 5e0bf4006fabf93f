/// <reference types="node" />
// Undo and redo through the real back end, driven by a qm-call process.
import { act, renderHook } from '@testing-library/react';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { sessionStore } from '../store/sessionStore';
import {
  qmCallAvailable,
  startQmCallBridge,
  type QmCallBridge,
} from '../store/testing/qmCallBridge';
import { useTestFrame } from './testing/useTestFrame';

let bridge: QmCallBridge;

function filesUnder(root: string, relative: string): string[] {
  const base = join(root, relative);
  if (!existsSync(base)) return [];
  return readdirSync(base, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => entry.name)
    .sort();
}

async function openFrame() {
  const hook = renderHook(() => useTestFrame({ sessionStore }));
  await act(() => hook.result.current.session.openVaultFolder({ useDefault: true, trusted: true }));
  const root = hook.result.current.state.root;
  if (root?.kind !== 'desktop') throw new Error('no folder opened');
  return { hook, rootPath: root.path };
}

beforeEach(() => {
  if (!qmCallAvailable()) return;
  bridge = startQmCallBridge();
  bridge.install();
});

afterEach(async () => {
  await bridge?.close();
});

describe.skipIf(!qmCallAvailable())('undo and redo against the back end', () => {
  it('undo of a delete re-creates the file, redo deletes it again', async () => {
    const { hook, rootPath } = await openFrame();
    const frame = () => hook.result.current;
    await act(() => frame().actions.addOneTask({ title: 'Renew passport', quadrant: 2 }));
    const [added] = frame().state.tasks;
    await act(() => frame().actions.removeTask(added));
    expect(filesUnder(rootPath, 'Tasks')).toEqual([]);
    expect(filesUnder(rootPath, '.quillmark/trash')).toHaveLength(1);

    await act(() => frame().actions.undo());
    expect(frame().state.tasks.map((t) => t.title)).toEqual(['Renew passport']);
    expect(filesUnder(rootPath, 'Tasks')).toHaveLength(1);
    expect(frame().state.errors).toEqual([]);
    expect(frame().history.canRedo).toBe(true);

    await act(() => frame().actions.redo());
    expect(frame().state.tasks).toEqual([]);
    expect(filesUnder(rootPath, 'Tasks')).toEqual([]);

    await act(() => frame().actions.undo());
    expect(frame().history.canRedo).toBe(true);
    await act(() => frame().actions.addOneTask({ title: 'Something new', quadrant: 1 }));
    expect(frame().history.canRedo).toBe(false);
  });

  it('a reminder written between an edit and its undo causes no conflict copy', async () => {
    const { hook, rootPath } = await openFrame();
    const frame = () => hook.result.current;
    await act(() => frame().actions.addOneTask({ title: 'Pay rent', quadrant: 1 }));
    await act(() => frame().actions.updateTask(frame().state.tasks[0], { notes: 'By transfer.' }));
    await act(() =>
      frame().actions.updateTaskQuietly(frame().state.tasks[0], {
        lastNotifiedAt: '2025-03-10T09:00:00.000Z',
      }),
    );
    await act(() => frame().actions.undo());
    expect(frame().state.errors).toEqual([]);
    expect(frame().state.tasks[0].notes).toBe('');
    const all = [...filesUnder(rootPath, 'Tasks'), ...filesUnder(rootPath, '.quillmark/trash')];
    expect(all.filter((name) => name.includes('.conflict-'))).toEqual([]);
    expect(filesUnder(rootPath, 'Tasks')).toHaveLength(1);
  });

  it('restores a deleted task from the trash and announces it', async () => {
    const { hook, rootPath } = await openFrame();
    const frame = () => hook.result.current;
    await act(() => frame().actions.addOneTask({ title: 'File taxes', quadrant: 1 }));
    await act(() => frame().actions.removeTask(frame().state.tasks[0]));
    const [item] = await frame().actions.listTrash();
    await act(() => frame().actions.restoreTrashItem(item));
    expect(frame().state.tasks.map((t) => t.title)).toEqual(['File taxes']);
    expect(filesUnder(rootPath, '.quillmark/trash')).toEqual([]);
    expect(frame().announced.at(-1)).toBe('Restored “File taxes”.');
  });
});
