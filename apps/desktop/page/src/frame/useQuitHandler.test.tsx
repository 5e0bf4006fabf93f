import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installEventBridge, removeEventBridge } from './testBridge';
import { useQuitHandler } from './useQuitHandler';

describe('useQuitHandler', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    removeEventBridge();
  });

  it('calls app_quit after 2,500 ms while a save still runs for 5 s', async () => {
    const bridge = installEventBridge(() => null);
    const settle = vi.fn(() => new Promise<void>((resolve) => setTimeout(resolve, 5000)));
    const { result } = renderHook(() => useQuitHandler(settle));
    let done = false;
    act(() => {
      void result.current().then(() => (done = true));
    });
    await act(() => vi.advanceTimersByTimeAsync(2499));
    expect(bridge.invoke).not.toHaveBeenCalledWith('app_quit', {});
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(bridge.invoke).toHaveBeenCalledWith('app_quit', {});
    expect(done).toBe(true);
  });

  it('quits as soon as the queue has settled, and on the tray event', async () => {
    const bridge = installEventBridge(() => null);
    const settle = vi.fn(async () => true);
    renderHook(() => useQuitHandler(settle));
    await act(() => vi.advanceTimersByTimeAsync(0));
    act(() => bridge.emit('app-quit-requested'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(settle).toHaveBeenCalledWith(2500);
    expect(bridge.invoke).toHaveBeenCalledWith('app_quit', {});
  });

  it('ignores a failing settle step and a failing quit call', async () => {
    const bridge = installEventBridge((cmd) => {
      if (cmd === 'app_quit') throw new Error('gone');
      return null;
    });
    const { result } = renderHook(() => useQuitHandler(() => Promise.reject(new Error('x'))));
    await act(async () => {
      await result.current();
    });
    expect(bridge.invoke).toHaveBeenCalledWith('app_quit', {});
  });

  it('does nothing outside the desktop app', async () => {
    const settle = vi.fn(async () => true);
    const { result } = renderHook(() => useQuitHandler(settle));
    await act(() => result.current());
    expect(settle).not.toHaveBeenCalled();
  });
});
