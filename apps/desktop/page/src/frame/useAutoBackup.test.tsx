import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installEventBridge, removeEventBridge } from './testBridge';
import { AUTO_BACKUP_INTERVAL_MS, useAutoBackup, type QueueStep } from './useAutoBackup';

const folder = { kind: 'desktop' as const, path: '/home/pat/Tasks' };
const queue: QueueStep = (step) => Promise.resolve().then(step);

describe('useAutoBackup', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    removeEventBridge();
  });

  it('lists a backup that fails every time once, and keeps the latest problem', async () => {
    let n = 0;
    installEventBridge(() => {
      n += 1;
      throw `disk full ${n}`;
    });
    const onProblem = vi.fn();
    const { result } = renderHook(() => useAutoBackup(folder, true, queue, onProblem));
    await act(() => vi.advanceTimersByTimeAsync(0));
    await act(() => vi.advanceTimersByTimeAsync(AUTO_BACKUP_INTERVAL_MS));
    await act(() => vi.advanceTimersByTimeAsync(AUTO_BACKUP_INTERVAL_MS));
    expect(onProblem).toHaveBeenCalledTimes(1);
    expect(onProblem).toHaveBeenCalledWith('The automatic backup did not run: disk full 1');
    expect(result.current.problem).toBe('The automatic backup did not run: disk full 3');
  });

  it('asks with the folder and the local date, and reads latest', async () => {
    const bridge = installEventBridge(() => ({
      created: true,
      latest: '2026-12-17.zip',
      folder: '/b',
    }));
    const { result } = renderHook(() => useAutoBackup(folder, true, queue, vi.fn()));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(bridge.invoke).toHaveBeenCalledWith('vault_auto_backup', {
      rootPath: '/home/pat/Tasks',
      today: expect.stringMatching(/^\d{4}-\d\d-\d\d$/),
    });
    expect(result.current).toEqual({ latest: '2026-12-17.zip', problem: '' });
  });

  it('stops with the setting and drops a late answer', async () => {
    let release: (value: unknown) => void = () => undefined;
    const bridge = installEventBridge(() => new Promise((resolve) => (release = resolve)));
    const { result, rerender } = renderHook(({ on }) => useAutoBackup(folder, on, queue, vi.fn()), {
      initialProps: { on: true },
    });
    await act(() => vi.advanceTimersByTimeAsync(0));
    rerender({ on: false });
    release({ latest: 'late.zip' });
    await act(() => vi.advanceTimersByTimeAsync(AUTO_BACKUP_INTERVAL_MS * 2));
    expect(bridge.invoke).toHaveBeenCalledTimes(1);
    expect(result.current.latest).toBe('');
  });
});
