import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installEventBridge, removeEventBridge } from './testBridge';
import { useQuickAddRequests } from './useQuickAddRequests';

describe('useQuickAddRequests', () => {
  afterEach(removeEventBridge);

  it('opens Quick Add for a pending request on mount and on focus', async () => {
    let pending = true;
    installEventBridge((cmd) => {
      if (cmd !== 'app_consume_quick_add_request') return null;
      const was = pending;
      pending = false;
      return was;
    });
    const onRequest = vi.fn();
    renderHook(() => useQuickAddRequests(onRequest));
    await act(async () => undefined);
    expect(onRequest).toHaveBeenCalledTimes(1);
    await act(async () => void window.dispatchEvent(new Event('focus')));
    expect(onRequest).toHaveBeenCalledTimes(1);
    pending = true;
    await act(async () => void window.dispatchEvent(new Event('focus')));
    expect(onRequest).toHaveBeenCalledTimes(2);
  });

  it('opens at once on the event and consumes the flag', async () => {
    const bridge = installEventBridge(() => false);
    const onRequest = vi.fn();
    renderHook(() => useQuickAddRequests(onRequest));
    await act(async () => undefined);
    act(() => bridge.emit('quick-add-requested'));
    expect(onRequest).toHaveBeenCalledTimes(1);
    expect(
      bridge.invoke.mock.calls.filter(([cmd]) => cmd === 'app_consume_quick_add_request'),
    ).toHaveLength(2);
  });

  it('treats a failing consume as no request', async () => {
    installEventBridge(() => {
      throw 'no';
    });
    const onRequest = vi.fn();
    renderHook(() => useQuickAddRequests(onRequest));
    await act(async () => undefined);
    expect(onRequest).not.toHaveBeenCalled();
  });
});
