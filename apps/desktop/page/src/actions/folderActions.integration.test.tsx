/// <reference types="node" />
// Export and backup of the settings through the real back end, with a scripted save dialog.
import { act, renderHook } from '@testing-library/react';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { sessionStore } from '../store/sessionStore';
import {
  qmCallAvailable,
  startQmCallBridge,
  type QmCallBridge,
} from '../store/testing/qmCallBridge';
import { useTestFrame } from './testing/useTestFrame';

let bridge: QmCallBridge | undefined;
let outDir = '';

async function openFrame(savePath: string) {
  bridge = startQmCallBridge({ env: { QM_CALL_SAVE_PATH: savePath } });
  bridge.install();
  const hook = renderHook(() => useTestFrame({ sessionStore }));
  await act(() => hook.result.current.session.openVaultFolder({ useDefault: true, trusted: true }));
  await act(() => hook.result.current.actions.addOneTask({ title: 'Plan the week', quadrant: 2 }));
  return hook;
}

afterEach(async () => {
  await bridge?.close();
  bridge = undefined;
  if (outDir) rmSync(outDir, { recursive: true, force: true });
  outDir = '';
});

describe.skipIf(!qmCallAvailable())('export and backup against the back end', () => {
  it('an export reports where the file went', async () => {
    outDir = mkdtempSync(join(tmpdir(), 'qm-actions-'));
    const destination = join(outDir, 'tasks.csv');
    const hook = await openFrame(destination);
    await act(() => hook.result.current.actions.exportTaskList('csv'));
    expect(hook.result.current.storageStatus).toBe(`Exported 1 task to ${destination}.`);
    expect(existsSync(destination)).toBe(true);
  });

  it('a cancelled export or backup changes neither the status nor the errors', async () => {
    const hook = await openFrame('');
    await act(async () => {
      await hook.result.current.actions.exportTaskList('json');
      await hook.result.current.actions.backupNow();
    });
    expect(hook.result.current.storageStatus).toBe('');
    expect(hook.result.current.state.errors).toEqual([]);
  });
});
