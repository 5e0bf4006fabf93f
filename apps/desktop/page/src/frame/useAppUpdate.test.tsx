import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installEventBridge, removeEventBridge } from './testBridge';
import { settleBeforeInstall, useAppUpdate } from './useAppUpdate';

const available = { configured: true, available: true, version: '1.2.0', notes: 'Faster' };

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((ok, no) => {
    resolve = ok;
    reject = no;
  });
  return { promise, resolve, reject };
}

describe('useAppUpdate', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    removeEventBridge();
  });

  it('checks once, 15 s after start, and knows the update it finds', async () => {
    const bridge = installEventBridge(() => available);
    const { result, rerender } = renderHook(() =>
      useAppUpdate({ prepareToInstall: async () => {} }),
    );
    await act(() => vi.advanceTimersByTimeAsync(14_999));
    expect(bridge.invoke).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(bridge.invoke).toHaveBeenCalledWith('app_update_check', {});
    expect(result.current.update).toEqual({ version: '1.2.0' });
    rerender();
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(bridge.invoke).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['no update', { ...available, available: false, version: '' }],
    ['not configured', { configured: false, available: false, version: '', notes: '' }],
    ['no version', { ...available, version: '' }],
    ['a failed check', new Error('read the update feed: the server answered 404')],
  ])('shows nothing after %s', async (_name, answer) => {
    installEventBridge(() => {
      if (answer instanceof Error) throw answer;
      return answer;
    });
    const { result } = renderHook(() => useAppUpdate({ prepareToInstall: async () => {} }));
    await act(() => vi.advanceTimersByTimeAsync(15_000));
    expect(result.current.update).toBeNull();
    expect(result.current.problem).toBe('');
  });

  it('makes no check when the page goes away first, and ignores a late answer', async () => {
    const bridge = installEventBridge(() => available);
    const early = renderHook(() => useAppUpdate({ prepareToInstall: async () => {} }));
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    early.unmount();
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(bridge.invoke).not.toHaveBeenCalled();

    const answer = deferred<typeof available>();
    bridge.invoke.mockImplementation(() => answer.promise);
    const late = renderHook(() => useAppUpdate({ prepareToInstall: async () => {} }));
    await act(() => vi.advanceTimersByTimeAsync(15_000));
    late.unmount();
    await act(async () => answer.resolve(available));
    expect(late.result.current.update).toBeNull();
  });

  it('does nothing outside the desktop app', async () => {
    const { result } = renderHook(() => useAppUpdate({ prepareToInstall: async () => {} }));
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(result.current.update).toBeNull();
  });

  it('installs after the preparation and shows a failure, then retries the whole install', async () => {
    const steps: string[] = [];
    const install = deferred<null>();
    const bridge = installEventBridge((cmd) => {
      steps.push(cmd);
      return cmd === 'app_update_check' ? available : install.promise;
    });
    const prepared = deferred<void>();
    const prepareToInstall = vi.fn(() => {
      steps.push('prepare');
      return prepared.promise;
    });
    const { result } = renderHook(() => useAppUpdate({ prepareToInstall }));
    await act(() => vi.advanceTimersByTimeAsync(15_000));

    act(() => void result.current.install());
    expect(result.current.installing).toBe(true);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(steps).toEqual(['app_update_check', 'prepare']); // the install waits for the saves
    await act(async () => prepared.resolve());
    expect(steps).toEqual(['app_update_check', 'prepare', 'app_update_install']);
    await act(async () => install.reject('There is no update to install.'));
    expect(result.current.problem).toBe(
      'The update could not be installed: There is no update to install.',
    );
    expect(result.current.installing).toBe(false);
    expect(result.current.update).toEqual({ version: '1.2.0' });

    bridge.invoke.mockImplementation(async () => {
      throw new Error('check the update signature: it was made with a different key');
    });
    await act(() => result.current.install());
    expect(prepareToInstall).toHaveBeenCalledTimes(2);
    expect(result.current.problem).toBe(
      'The update could not be installed: check the update signature: it was made with a different key',
    );
  });

  it('shows that another install is at work, without a problem, and asks again on a click', async () => {
    let installAnswer: () => unknown = () => {
      throw 'An update is already being installed.';
    };
    installEventBridge((cmd) => (cmd === 'app_update_check' ? available : installAnswer()));
    const { result } = renderHook(() => useAppUpdate({ prepareToInstall: async () => {} }));
    await act(() => vi.advanceTimersByTimeAsync(15_000));

    await act(() => result.current.install());
    expect(result.current.underWay).toBe(true);
    expect(result.current.problem).toBe('');
    expect(result.current.installing).toBe(false);

    // That install failed with its page gone: asking again installs, or says why not.
    installAnswer = () => {
      throw new Error('download the update: the server answered 404');
    };
    await act(() => result.current.install());
    expect(result.current.underWay).toBe(false);
    expect(result.current.problem).toBe(
      'The update could not be installed: download the update: the server answered 404',
    );
  });

  it('prepares by taking the focus from an editor, then waiting for the store queue', async () => {
    const editor = document.createElement('textarea');
    document.body.append(editor);
    editor.focus();
    const settled = vi.fn(async () => {
      expect(document.activeElement).not.toBe(editor);
    });
    await settleBeforeInstall(settled)();
    expect(settled).toHaveBeenCalledTimes(1);
    editor.remove();
  });
});
