import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../dialogs/testing';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { signedOutSummary } from './accountSummary';
import { useAccountArea } from './useAccountArea';

afterEach(removeFakeBridge);

const signedIn = { ...signedOutSummary(), signedIn: true, email: 'ada@example.com' };

describe('useAccountArea', () => {
  it('reads the summary at start and again after each operation that signs in or out', async () => {
    let status: unknown = signedOutSummary();
    const invoke = installFakeBridge((cmd) => {
      if (cmd === 'ai_pro_account_status') return status;
      if (cmd === 'ai_pro_sign_in') {
        status = signedIn;
        return signedIn;
      }
      if (cmd === 'ai_pro_sign_out') throw 'sign out: the store is locked';
      return null;
    });
    const openDialog = vi.fn();
    const { result } = renderHook(() => useAccountArea(openDialog));
    await act(async () => undefined);
    expect(result.current.proSummary.signedIn).toBe(false);

    await act(async () => {
      expect(await result.current.actions.onProSignIn(' ada@example.com ', 'pw')).toEqual(signedIn);
    });
    expect(result.current.proSummary).toEqual(signedIn);

    await act(async () => {
      await expect(result.current.accountTab.onProSignOut()).rejects.toBe(
        'sign out: the store is locked',
      );
    });
    await act(async () => void (await result.current.actions.onProPasswordReset('a@b.co')));
    expect(invoke.mock.calls.map(([cmd]) => cmd)).toEqual([
      'ai_pro_account_status',
      'ai_pro_sign_in',
      'ai_pro_account_status',
      'ai_pro_sign_out',
      'ai_pro_account_status',
      'ai_pro_send_password_reset',
    ]);

    result.current.accountTab.onOpenPro();
    expect(openDialog).toHaveBeenCalledWith({ type: 'pro', returnTo: 'settings' });
  });

  it('drops a summary that arrives after the frame is gone', async () => {
    const status = deferred<unknown>();
    installFakeBridge(() => status.promise);
    const { result, unmount } = renderHook(() => useAccountArea(vi.fn()));
    unmount();
    await act(async () => status.resolve(signedIn));
    expect(result.current.proSummary.signedIn).toBe(false);
  });
});
