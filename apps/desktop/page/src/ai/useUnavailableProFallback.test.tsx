import { renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { appSettingsDefaults, type AppSettings } from '../settings/appSettings';
import type { AppSettingsUpdate } from '../settings/useAppSettings';
import { useUnavailableProFallback } from './useUnavailableProFallback';

function applied(aiProvider: AppSettings['aiProvider'], proConfigured: boolean) {
  const update = vi.fn((_update: AppSettingsUpdate) => undefined);
  renderHook(() => useUnavailableProFallback(aiProvider, proConfigured, update));
  const settings = { ...appSettingsDefaults, aiProvider };
  return update.mock.calls.map(([change]) =>
    typeof change === 'function' ? change(settings) : change,
  );
}

describe('useUnavailableProFallback', () => {
  it.each<[AppSettings['aiProvider'], boolean, string[]]>([
    ['pro', false, ['none']],
    ['pro', true, []],
    ['local', false, []],
    ['gemini', false, []],
  ])('with %s and a configured service %s stores %j', (provider, configured, stored) => {
    expect(applied(provider, configured).map((settings) => settings.aiProvider)).toEqual(stored);
  });
});
