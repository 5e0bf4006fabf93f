import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { useProviderKeys } from './useProviderKeys';

afterEach(() => removeFakeBridge());

const keys = {
  gemini: 'AIza' + 'g'.repeat(30),
  openai: 'sk-' + 'o'.repeat(40),
  groq: 'gsk_' + 'q'.repeat(40),
};

// A back end with saved keys in memory; `failDelete` names a provider whose delete fails.
function fakeBackEnd(saved: string[], failDelete = '') {
  const stored = new Set(saved);
  const state = () => ({
    supported: true,
    message: 'Provider keys are stored in the operating system credential store.',
    providers: ['gemini', 'openai', 'anthropic', 'groq'].map((id) => ({
      id,
      label: id,
      hasKey: stored.has(id),
      masked: stored.has(id) ? 'abcd...wxyz' : '',
    })),
  });
  return installFakeBridge((cmd, args) => {
    const provider = String(args.provider ?? '');
    if (cmd === 'ai_save_provider_key') stored.add(provider);
    if (cmd === 'ai_delete_provider_key') {
      if (provider === failDelete) throw `delete ${provider} provider key: locked`;
      stored.delete(provider);
    }
    return state();
  });
}

const saved = (result: { current: ReturnType<typeof useProviderKeys> }) =>
  result.current.aiKeyState.providers.filter((entry) => entry.hasKey).map((entry) => entry.id);

describe('useProviderKeys', () => {
  it('reads the state at mount, saves and deletes with status texts', async () => {
    const invoke = fakeBackEnd(['groq']);
    const { result } = renderHook(() => useProviderKeys());
    await waitFor(() => expect(saved(result)).toEqual(['groq']));
    expect(result.current.aiKeyStatus).toBe('');

    let answer = false;
    await act(async () => {
      answer = await result.current.saveProviderKey('gemini', ` ${keys.gemini} `);
    });
    expect(answer).toBe(true);
    expect(saved(result)).toEqual(['gemini', 'groq']);
    expect(result.current.aiKeyStatus).toBe(
      'Gemini key saved to the operating system credential store.',
    );
    expect(invoke).toHaveBeenCalledWith('ai_save_provider_key', {
      provider: 'gemini',
      key: keys.gemini,
    });

    await act(async () => result.current.deleteProviderKey('groq'));
    expect(saved(result)).toEqual(['gemini']);
    expect(result.current.aiKeyStatus).toBe(
      'Groq key removed from the operating system credential store.',
    );
    expect(result.current.aiKeyBusy).toBe(false);
  });

  it('a key that fails the format check sends nothing', async () => {
    const invoke = fakeBackEnd([]);
    const { result } = renderHook(() => useProviderKeys());
    await waitFor(() => expect(invoke).toHaveBeenCalledTimes(1));
    let answer = true;
    await act(async () => {
      answer = await result.current.saveProviderKey('openai', 'sk-short');
    });
    expect(answer).toBe(false);
    expect(result.current.aiKeyStatus).toBe('OpenAI keys should be at least 40 characters.');
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it('delete all with no saved key says so and sends nothing', async () => {
    const invoke = fakeBackEnd([]);
    const { result } = renderHook(() => useProviderKeys());
    await waitFor(() => expect(invoke).toHaveBeenCalledTimes(1));
    let answer = true;
    await act(async () => {
      answer = await result.current.deleteAllProviderKeys();
    });
    expect(answer).toBe(false);
    expect(result.current.aiKeyStatus).toBe('No saved BYO provider keys were found.');
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it('delete all stops at the first failure and shows what remains', async () => {
    const invoke = fakeBackEnd(['gemini', 'openai', 'groq'], 'openai');
    const { result } = renderHook(() => useProviderKeys());
    await waitFor(() => expect(saved(result)).toEqual(['gemini', 'openai', 'groq']));
    let answer = true;
    await act(async () => {
      answer = await result.current.deleteAllProviderKeys();
    });
    expect(answer).toBe(false);
    const deletes = invoke.mock.calls.filter(([cmd]) => cmd === 'ai_delete_provider_key');
    expect(deletes.map(([, args]) => args.provider)).toEqual(['gemini', 'openai']);
    expect(saved(result)).toEqual(['openai', 'groq']);
    expect(result.current.aiKeyStatus).toBe('delete openai provider key: locked');
    expect(result.current.aiKeyBusy).toBe(false);
  });

  it('delete all removes every key and reads the state again', async () => {
    fakeBackEnd(['gemini', 'groq']);
    const { result } = renderHook(() => useProviderKeys());
    await waitFor(() => expect(saved(result)).toEqual(['gemini', 'groq']));
    let answer = false;
    await act(async () => {
      answer = await result.current.deleteAllProviderKeys();
    });
    expect(answer).toBe(true);
    expect(saved(result)).toEqual([]);
    expect(result.current.aiKeyStatus).toBe('All saved BYO provider keys were removed.');
  });

  it('one operation at a time; an answer after unmount is dropped', async () => {
    let release: (value: unknown) => void = () => undefined;
    const invoke = installFakeBridge((cmd) =>
      cmd === 'ai_provider_key_state'
        ? { supported: true, message: 'm', providers: [] }
        : new Promise((resolve) => {
            release = resolve;
          }),
    );
    const { result, unmount } = renderHook(() => useProviderKeys());
    await waitFor(() => expect(result.current.aiKeyState.supported).toBe(true));
    let first: Promise<boolean> = Promise.resolve(false);
    act(() => {
      first = result.current.saveProviderKey('gemini', keys.gemini);
    });
    await waitFor(() => expect(result.current.aiKeyBusy).toBe(true));
    let second = true;
    await act(async () => {
      second = await result.current.saveProviderKey('groq', keys.groq);
    });
    expect(second).toBe(false);
    unmount();
    release({ supported: true, message: 'late', providers: [{ id: 'gemini', hasKey: true }] });
    await expect(first).resolves.toBe(false);
    expect(invoke.mock.calls.filter(([cmd]) => cmd === 'ai_save_provider_key')).toHaveLength(1);
  });

  it('outside the desktop app keeps the unsupported state', async () => {
    const { result } = renderHook(() => useProviderKeys());
    await act(async () => result.current.refreshAiProviderKeys());
    expect(result.current.aiKeyState.supported).toBe(false);
    expect(result.current.aiKeyStatus).toBe(
      'Provider key storage is available in the native desktop app.',
    );
  });
});
