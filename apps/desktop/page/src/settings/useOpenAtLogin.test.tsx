import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { useOpenAtLogin } from './useOpenAtLogin';

interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (reason: unknown) => void;
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

const enabledState = { supported: true, enabled: true, message: '' };
const disabledState = { supported: true, enabled: false, message: '' };

describe('useOpenAtLogin', () => {
  afterEach(removeFakeBridge);

  it('is unsupported outside the desktop app', async () => {
    const onStateChange = vi.fn();
    const { result } = renderHook(() => useOpenAtLogin({ onStateChange }));
    await waitFor(() => expect(onStateChange).toHaveBeenCalled());
    expect(result.current.startupState).toEqual({
      supported: false,
      enabled: false,
      message: 'Open at login is available in the desktop app.',
    });
  });

  it('drops a late read once a change has begun', async () => {
    const read = deferred<unknown>();
    installFakeBridge((cmd) => (cmd === 'app_startup_state' ? read.promise : enabledState));
    const onStateChange = vi.fn();
    const { result } = renderHook(() => useOpenAtLogin({ onStateChange }));
    act(() => result.current.updateStartupEnabled(true));
    await waitFor(() => expect(result.current.startupBusy).toBe(false));
    expect(result.current.startupState.enabled).toBe(true);
    await act(async () => read.resolve(disabledState));
    expect(result.current.startupState.enabled).toBe(true);
    expect(onStateChange).toHaveBeenCalledTimes(1);
  });

  it('ignores a second change while one runs and reports a refused change', async () => {
    const change = deferred<unknown>();
    const invoke = installFakeBridge((cmd) =>
      cmd === 'app_startup_state' ? disabledState : change.promise,
    );
    const onError = vi.fn();
    const { result } = renderHook(() => useOpenAtLogin({ onError }));
    await waitFor(() => expect(result.current.startupState.supported).toBe(true));
    act(() => result.current.updateStartupEnabled(true));
    act(() => result.current.updateStartupEnabled(false));
    expect(result.current.startupBusy).toBe(true);
    await act(async () => change.resolve(disabledState));
    expect(invoke.mock.calls.filter(([cmd]) => cmd === 'app_set_startup_enabled')).toEqual([
      ['app_set_startup_enabled', { enabled: true }],
    ]);
    expect(onError).toHaveBeenCalledWith('The app could not update the open-at-login setting.');
    expect(result.current.startupBusy).toBe(false);
  });

  it('reports a failed change and reads the state again', async () => {
    let reads = 0;
    installFakeBridge((cmd) => {
      if (cmd === 'app_startup_state') return ++reads === 1 ? disabledState : enabledState;
      throw new Error('autostart folder is read-only');
    });
    const onError = vi.fn();
    const { result } = renderHook(() => useOpenAtLogin({ onError }));
    await waitFor(() => expect(result.current.startupState.supported).toBe(true));
    act(() => result.current.updateStartupEnabled(true));
    await waitFor(() => expect(result.current.startupBusy).toBe(false));
    expect(onError).toHaveBeenCalledWith('autostart folder is read-only');
    expect(result.current.startupState.enabled).toBe(true);
  });

  it('turns a failed read into a supported, disabled state with the message', async () => {
    installFakeBridge(() => {
      throw '   ';
    });
    const onError = vi.fn();
    const { result } = renderHook(() => useOpenAtLogin({ onError }));
    await waitFor(() => expect(onError).toHaveBeenCalled());
    expect(result.current.startupState).toEqual({
      supported: true,
      enabled: false,
      message: 'The app could not read the open-at-login setting.',
    });
  });

  it('drops answers after unmount', async () => {
    const read = deferred<unknown>();
    installFakeBridge(() => read.promise);
    const onStateChange = vi.fn();
    const { unmount } = renderHook(() => useOpenAtLogin({ onStateChange }));
    unmount();
    await act(async () => read.resolve(enabledState));
    expect(onStateChange).not.toHaveBeenCalled();
  });
});
