import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { checkProviderKeyFormat } from './aiProviders';
import {
  invokeDeleteProviderKey,
  invokeSaveProviderKey,
  normalizeProviderKeyState,
  readProviderKeyState,
} from './providerKeyCommands';

afterEach(() => removeFakeBridge());

const gemini = 'AIza' + 'g'.repeat(30);
const unsupported = 'Provider key storage is available in the native desktop app.';
const noKeys = (message: string, supported: boolean) => ({
  supported,
  message,
  providers: [
    { id: 'gemini', label: 'Gemini', hasKey: false, masked: '' },
    { id: 'openai', label: 'OpenAI', hasKey: false, masked: '' },
    { id: 'anthropic', label: 'Anthropic', hasKey: false, masked: '' },
    { id: 'groq', label: 'Groq', hasKey: false, masked: '' },
  ],
});

describe('normalizeProviderKeyState', () => {
  it('keeps the table order and labels, reads has_key, drops unknown ids', () => {
    const state = normalizeProviderKeyState({
      supported: 1,
      message: 'Stored.',
      providers: [
        { id: 'groq', label: 'Evil', has_key: true, masked: 'gsk_...abcd' },
        { id: 'local', hasKey: true, masked: 'x' },
        { id: 'gemini', hasKey: 0, has_key: true, masked: 5 },
      ],
    });
    expect(state).toEqual({
      supported: true,
      message: 'Stored.',
      providers: [
        { id: 'gemini', label: 'Gemini', hasKey: false, masked: '' },
        { id: 'openai', label: 'OpenAI', hasKey: false, masked: '' },
        { id: 'anthropic', label: 'Anthropic', hasKey: false, masked: '' },
        { id: 'groq', label: 'Groq', hasKey: true, masked: 'gsk_...abcd' },
      ],
    });
  });

  it('marks the keys of a locked keyring, and the state, only where a key is there', () => {
    const state = normalizeProviderKeyState({
      supported: true,
      message: 'Stored.',
      providers: [
        { id: 'gemini', hasKey: true, masked: '', locked: true },
        { id: 'openai', hasKey: false, masked: '', locked: true },
      ],
      locked: true,
    });
    expect(state.locked).toBe(true);
    expect(state.providers[0]).toEqual({
      id: 'gemini',
      label: 'Gemini',
      hasKey: true,
      masked: '',
      locked: true,
    });
    expect(state.providers[1].locked).toBeUndefined();
    const open = normalizeProviderKeyState({
      supported: true,
      providers: [{ id: 'gemini', hasKey: true, masked: 'AIza...gggg', locked: false }],
      locked: false,
    });
    expect(open.locked).toBeUndefined();
    expect(open.providers[0].locked).toBeUndefined();
  });

  it.each([null, 'text', [1], { providers: 'none' }])('reads %j as an empty reply', (reply) => {
    expect(normalizeProviderKeyState(reply)).toEqual(noKeys(unsupported, false));
  });
});

describe('key commands', () => {
  it('outside the desktop app answer the unsupported state and send nothing', async () => {
    await expect(readProviderKeyState()).resolves.toEqual(noKeys(unsupported, false));
    await expect(invokeSaveProviderKey('gemini', gemini)).resolves.toEqual(
      noKeys(unsupported, false),
    );
    await expect(invokeDeleteProviderKey('gemini')).resolves.toEqual(noKeys(unsupported, false));
  });

  it('save sends the trimmed key after the format check', async () => {
    const invoke = installFakeBridge(() => ({ supported: true, message: 'm', providers: [] }));
    await expect(invokeSaveProviderKey('gemini', 'AIza12')).rejects.toBe(
      'Gemini keys should be at least 30 characters.',
    );
    expect(invoke).not.toHaveBeenCalled();
    await invokeSaveProviderKey('gemini', `  ${gemini}\n`);
    expect(invoke.mock.calls).toEqual([
      ['ai_save_provider_key', { provider: 'gemini', key: gemini }],
    ]);
  });

  it('failures carry the back-end text, else the catalogue fallback', async () => {
    installFakeBridge(() => {
      throw 'read Gemini provider key status: bus closed';
    });
    await expect(readProviderKeyState()).resolves.toEqual(
      noKeys('read Gemini provider key status: bus closed', true),
    );
    installFakeBridge(() => {
      throw '  ';
    });
    await expect(readProviderKeyState()).resolves.toEqual(
      noKeys('The app could not read provider key status.', true),
    );
    await expect(invokeSaveProviderKey('gemini', gemini)).rejects.toBe(
      'The app could not save the provider key.',
    );
    await expect(invokeDeleteProviderKey('gemini')).rejects.toBe(
      'The app could not delete the provider key.',
    );
  });
});

describe('checkProviderKeyFormat', () => {
  it.each([
    ['none', gemini, false, 'Choose a supported cloud AI provider.'],
    ['gemini', '   ', false, 'Enter a Gemini API key before saving.'],
    ['openai', 'xx', false, 'OpenAI keys should be at least 40 characters.'],
    ['gemini', 'x'.repeat(40), false, 'Gemini keys should start with AIza.'],
    ['gemini', 'AIza' + 'k'.repeat(4092), true, 'Gemini key format looks valid.'],
    ['gemini', 'AIza' + 'k'.repeat(4093), false, 'Gemini keys should be at most 4096 characters.'],
    [
      'openai',
      'sk-' + 'a'.repeat(1048576),
      false,
      'OpenAI keys should be at most 4096 characters.',
    ],
    ['groq', 'x'.repeat(5000), false, 'Groq keys should be at most 4096 characters.'],
    ['openai', 'sk-ant-' + 'a'.repeat(80), true, 'OpenAI key format looks valid.'],
    // Characters outside the basic plane count once each, as the back end counts them.
    [
      'gemini',
      'AIza' + 'x'.repeat(24) + '\u{1F600}',
      false,
      'Gemini keys should be at least 30 characters.',
    ],
    ['anthropic', 'sk-ant-' + '\u{1F600}'.repeat(4089), true, 'Anthropic key format looks valid.'],
    [
      'anthropic',
      'sk-ant-' + '\u{1F600}'.repeat(4090),
      false,
      'Anthropic keys should be at most 4096 characters.',
    ],
  ])('%s, case %#', (id, key, valid, message) => {
    expect(checkProviderKeyFormat(id, key)).toEqual({ valid, message });
  });
});
