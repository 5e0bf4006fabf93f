import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { LOCAL_RUNTIME_IDLE_MS, useLocalRuntimeIdleStop } from './useLocalRuntimeIdleStop';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

describe('useLocalRuntimeIdleStop', () => {
  it('sends the stop once, 300,000 ms after the last use ended', async () => {
    const invoke = installFakeBridge(() => true);
    const { result } = renderHook(() => useLocalRuntimeIdleStop());
    act(() => result.current.finishLocalRuntimeRequest());
    await act(async () => vi.advanceTimersByTimeAsync(LOCAL_RUNTIME_IDLE_MS - 1));
    expect(invoke).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTimeAsync(1));
    expect(invoke.mock.calls).toEqual([['ai_stop_local_runtime_if_owned', {}]]);
    await act(async () => vi.advanceTimersByTimeAsync(LOCAL_RUNTIME_IDLE_MS * 2));
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it('is cancelled by a new use and restarts when that use ends', async () => {
    const invoke = installFakeBridge(() => {
      throw 'stop failed';
    });
    const { result } = renderHook(() => useLocalRuntimeIdleStop());
    act(() => result.current.finishLocalRuntimeRequest());
    await act(async () => vi.advanceTimersByTimeAsync(200_000));
    act(() => result.current.beginLocalRuntimeRequest());
    await act(async () => vi.advanceTimersByTimeAsync(LOCAL_RUNTIME_IDLE_MS));
    expect(invoke).not.toHaveBeenCalled();
    act(() => result.current.finishLocalRuntimeRequest());
    await act(async () => vi.advanceTimersByTimeAsync(LOCAL_RUNTIME_IDLE_MS));
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it('stops nothing on the way out', async () => {
    const invoke = installFakeBridge(() => true);
    const { result, unmount } = renderHook(() => useLocalRuntimeIdleStop());
    act(() => result.current.finishLocalRuntimeRequest());
    unmount();
    await act(async () => vi.advanceTimersByTimeAsync(LOCAL_RUNTIME_IDLE_MS * 2));
    expect(invoke).not.toHaveBeenCalled();
    result.current.finishLocalRuntimeRequest();
    await act(async () => vi.advanceTimersByTimeAsync(LOCAL_RUNTIME_IDLE_MS * 2));
    expect(invoke).not.toHaveBeenCalled();
  });
});
