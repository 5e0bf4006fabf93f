import { afterEach, describe, expect, it } from 'vitest';
import { MARKER_KEY } from '../bridge/shellBridge';
import { appSettingsDefaults, isOnboardingDone, normalizeAppSettings } from './appSettings';

describe('normalizeAppSettings', () => {
  it('gives the defaults for anything that is not an object', () => {
    for (const value of [null, 'text', 3, [], undefined]) {
      expect(normalizeAppSettings(value)).toEqual({ ...appSettingsDefaults });
    }
  });

  it('writes its keys in the fixed order', () => {
    expect(Object.keys(normalizeAppSettings({}))).toEqual([
      'theme',
      'language',
      'textSize',
      'matrixOpacity',
      'activeMatrixId',
      'matrixProfiles',
      'showAiFeedback',
      'reviewAiBeforeAdd',
      'confirmBeforeDelete',
      'autoBackup',
      'autoStart',
      'quickAddShortcut',
      'aiProvider',
      'localModel',
      'localBaseUrl',
      'localRuntimeMode',
      'voiceLanguage',
      'aiIntroSeen',
      'onboardingCompleted',
      'onboardingVersion',
    ]);
  });

  it('reads snake_case spellings, the camelCase one winning', () => {
    const settings = normalizeAppSettings({
      text_size: 'large',
      matrix_opacity: 0.5,
      confirm_before_delete: false,
      reviewAiBeforeAdd: true,
      review_ai_before_add: false,
      local_runtime_mode: 'manual',
    });
    expect(settings).toMatchObject({
      textSize: 'large',
      matrixOpacity: 0.7,
      confirmBeforeDelete: false,
      reviewAiBeforeAdd: true,
      localRuntimeMode: 'manual',
    });
  });

  it.each([
    ['0.85', 0.85],
    ['', 0.7],
    [null, 0.97],
    [undefined, 0.97],
    [2, 1],
    ['abc', 0.97],
  ])('matrixOpacity %j gives %s', (value, opacity) => {
    expect(normalizeAppSettings({ matrixOpacity: value }).matrixOpacity).toBe(opacity);
  });

  it('keeps an active matrix only when a profile has it', () => {
    const profiles = [{ id: 'side-project', name: 'Side Project' }];
    expect(
      normalizeAppSettings({ activeMatrixId: 'nowhere', matrixProfiles: profiles }).activeMatrixId,
    ).toBe('general');
    expect(
      normalizeAppSettings({ activeMatrixId: 'Side Project', matrix_profiles: profiles })
        .activeMatrixId,
    ).toBe('side-project');
  });

  it.each([
    [{ onboardingCompleted: true }, true, 1],
    [{ onboarding_completed: true, onboarding_version: 3 }, true, 3],
    [{ onboardingCompleted: true, onboardingVersion: 2.5 }, false, 0],
    [{ onboardingCompleted: true, onboardingVersion: -1 }, false, 0],
    [{ onboardingVersion: 4 }, false, 4],
    [{}, false, 0],
  ])('onboarding %j: done %s, version %s', (stored, done, version) => {
    expect(isOnboardingDone(stored)).toBe(done);
    expect(normalizeAppSettings(stored).onboardingVersion).toBe(version);
  });

  it('replaces the retired local model after trimming', () => {
    expect(normalizeAppSettings({ localModel: '  qwen/qwen3-8b ' }).localModel).toBe(
      'google/gemma-4-26b-a4b',
    );
    expect(normalizeAppSettings({ local_model: ' my/model ' }).localModel).toBe('my/model');
    expect(normalizeAppSettings({ localBaseUrl: '   ' }).localBaseUrl).toBe(
      'http://127.0.0.1:1234/v1',
    );
  });

  it.each([
    [{ aiProvider: 'gemini' }, true],
    [{ ai_provider: 'local' }, true],
    [{ aiProvider: 'none' }, false],
    [{ aiProvider: 'skynet' }, false],
    [{ aiProvider: 'gemini', aiIntroSeen: 0 }, false],
  ])('aiIntroSeen for %j is %s', (stored, seen) => {
    expect(normalizeAppSettings(stored).aiIntroSeen).toBe(seen);
  });

  it('treats stored values by their truth', () => {
    expect(
      normalizeAppSettings({ autoBackup: null, showAiFeedback: 'no', autoStart: 1 }),
    ).toMatchObject({
      autoBackup: false,
      showAiFeedback: true,
      autoStart: true,
    });
  });

  it('falls back per key and keeps the others', () => {
    expect(
      normalizeAppSettings({
        theme: 'neon',
        language: 'de',
        textSize: 'huge',
        voiceLanguage: 'xx',
        aiProvider: 'pro',
      }),
    ).toMatchObject({
      theme: 'system',
      language: 'system',
      textSize: 'default',
      voiceLanguage: 'en-US',
      aiProvider: 'pro',
    });
    expect(normalizeAppSettings({ theme: 'high_contrast', language: 'en' })).toMatchObject({
      theme: 'high_contrast',
      language: 'en',
    });
  });
});

describe('quickAddShortcut', () => {
  const host = globalThis as Record<string, unknown>;
  afterEach(() => {
    delete host[MARKER_KEY];
  });

  it('falls back to the platform default', () => {
    expect(normalizeAppSettings({ quickAddShortcut: 'ctrl+alt+space' }).quickAddShortcut).toBe(
      'ctrl+shift+n',
    );
    expect(normalizeAppSettings({ quick_add_shortcut: 'off' }).quickAddShortcut).toBe('off');
    expect(normalizeAppSettings({ quickAddShortcut: 'ctrl+shift+f9' }).quickAddShortcut).toBe(
      'ctrl+shift+f9',
    );
  });

  it('uses the macOS list in the desktop app on a Mac', () => {
    host[MARKER_KEY] = true;
    const platform = Object.getOwnPropertyDescriptor(Navigator.prototype, 'platform');
    Object.defineProperty(navigator, 'platform', { value: 'MacIntel', configurable: true });
    try {
      expect(appSettingsDefaults.quickAddShortcut).toBe('ctrl+alt+space');
      expect(normalizeAppSettings({ quickAddShortcut: 'ctrl+alt+space' }).quickAddShortcut).toBe(
        'ctrl+alt+space',
      );
      expect(normalizeAppSettings({ quickAddShortcut: 'off' }).quickAddShortcut).toBe('off');
    } finally {
      delete (navigator as unknown as Record<string, unknown>).platform;
      if (platform) expect(navigator.platform).not.toBe('MacIntel');
    }
  });
});
