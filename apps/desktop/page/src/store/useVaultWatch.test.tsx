import { renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_KEY, type ShellBridge } from '../bridge/shellBridge';
import { useVaultWatch } from './useVaultWatch';

type Handler = (payload: unknown) => void;

function installBridge(listenFails = false) {
  const handlers = new Map<number, { event: string; handler: Handler }>();
  let next = 1;
  const bridge: ShellBridge = {
    invoke: vi.fn(async () => null),
    listen: (event, handler) => {
      if (listenFails) throw new Error('no events here');
      handlers.set(next, { event, handler });
      return next++;
    },
    unlisten: (_event, id) => void handlers.delete(id),
    messageBox: vi.fn(async () => 'Yes'),
  };
  (window as unknown as Record<string, unknown>)[BRIDGE_KEY] = bridge;
  const emit = (event: string) => {
    for (const entry of handlers.values()) if (entry.event === event) entry.handler(null);
  };
  return { handlers, emit };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  delete (window as unknown as Record<string, unknown>)[BRIDGE_KEY];
});

describe('useVaultWatch', () => {
  it('reads again after a burst, re-arms on focus, and lets go on teardown', async () => {
    const { handlers, emit } = installBridge();
    const onExternalChange = vi.fn();
    const onRewatch = vi.fn();
    const { unmount } = renderHook(() => useVaultWatch(onExternalChange, onRewatch, () => false));
    await vi.advanceTimersByTimeAsync(0);
    emit('vault-changed');
    await vi.advanceTimersByTimeAsync(300);
    emit('vault-changed');
    await vi.advanceTimersByTimeAsync(700);
    expect(onExternalChange).toHaveBeenCalledTimes(1);

    window.dispatchEvent(new Event('focus'));
    expect(onRewatch).toHaveBeenCalledTimes(1);

    emit('vault-changed');
    unmount();
    await vi.advanceTimersByTimeAsync(5000);
    expect(onExternalChange).toHaveBeenCalledTimes(1);
    expect(handlers.size).toBe(0);
    window.dispatchEvent(new Event('focus'));
    expect(onRewatch).toHaveBeenCalledTimes(1);
  });

  it('warns and goes on when the subscription fails', async () => {
    installBridge(true);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    renderHook(() => useVaultWatch(vi.fn(), vi.fn(), () => false));
    await vi.advanceTimersByTimeAsync(0);
    expect(warn).toHaveBeenCalledWith(
      'Vault watch unavailable; external changes will not appear.',
      expect.any(Error),
    );
    warn.mockRestore();
  });

  it('does nothing outside the desktop app', () => {
    const onRewatch = vi.fn();
    renderHook(() => useVaultWatch(vi.fn(), onRewatch, () => false));
    window.dispatchEvent(new Event('focus'));
    expect(onRewatch).not.toHaveBeenCalled();
  });
});
