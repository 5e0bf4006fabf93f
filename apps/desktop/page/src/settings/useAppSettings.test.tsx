import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { memoryStorage } from '../testing/memoryStorage';
import { storageKeys } from './storageKeys';
import { useAppSettings } from './useAppSettings';

describe('useAppSettings', () => {
  it('normalises a patch, keeps it and writes it', () => {
    const storage = memoryStorage();
    const { result } = renderHook(() => useAppSettings(storage));
    act(() => result.current.updateAppSettings({ matrixOpacity: 0.2, theme: 'dark' }));
    expect(result.current.appSettings).toMatchObject({ matrixOpacity: 0.7, theme: 'dark' });
    expect(JSON.parse(storage.items.get(storageKeys.appSettings) ?? '{}').theme).toBe('dark');
  });

  it('does nothing when the function returns the current record, and writes an unchanged copy', () => {
    const storage = memoryStorage();
    const { result } = renderHook(() => useAppSettings(storage));
    const before = result.current.appSettings;
    act(() => result.current.updateAppSettings((current) => current));
    expect(storage.items.size).toBe(0);
    expect(result.current.appSettings).toBe(before);
    act(() => result.current.updateAppSettings((current) => ({ ...current })));
    expect(storage.items.has(storageKeys.appSettings)).toBe(true);
  });

  it('treats a patch that is not an object as empty and ignores calls after unmount', () => {
    const storage = memoryStorage();
    const { result, unmount } = renderHook(() => useAppSettings(storage));
    act(() => result.current.updateAppSettings(null as unknown as Record<string, unknown>));
    expect(result.current.appSettings.theme).toBe('system');
    const update = result.current.updateAppSettings;
    unmount();
    storage.items.clear();
    update({ theme: 'light' });
    expect(storage.items.size).toBe(0);
  });

  it('holds the empty-guide flag', () => {
    const storage = memoryStorage({ [storageKeys.showEmptyGuide]: 'false' });
    const { result } = renderHook(() => useAppSettings(storage));
    expect(result.current.showEmptyGuide).toBe(false);
    act(() => result.current.updateShowEmptyGuide(true));
    expect(result.current.showEmptyGuide).toBe(true);
    expect(storage.items.get(storageKeys.showEmptyGuide)).toBe('true');
  });
});
