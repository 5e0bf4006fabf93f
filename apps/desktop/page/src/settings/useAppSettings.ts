import { useCallback, useEffect, useRef, useState } from 'react';
import { normalizeAppSettings, type AppSettings } from './appSettings';
import { loadAppSettings, saveAppSettings } from './appSettingsStorage';
import { readShowEmptyGuide, writeShowEmptyGuide } from './pageFlags';
import { pageStorage, type PageStorage } from './pageStorage';

export type AppSettingsUpdate =
  | Partial<AppSettings>
  | Record<string, unknown>
  | ((current: AppSettings) => AppSettings | Record<string, unknown>);

export interface AppSettingsState {
  appSettings: AppSettings;
  showEmptyGuide: boolean;
  updateAppSettings: (update: AppSettingsUpdate) => void;
  updateShowEmptyGuide: (show: boolean) => void;
}

// The settings state of the app root: loaded at once, written after every change.
export function useAppSettings(storage: PageStorage = pageStorage): AppSettingsState {
  const [appSettings, setAppSettings] = useState<AppSettings>(() => loadAppSettings(storage));
  const [showEmptyGuide, setShowEmptyGuide] = useState<boolean>(() => readShowEmptyGuide(storage));
  const current = useRef(appSettings);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const updateAppSettings = useCallback(
    (update: AppSettingsUpdate) => {
      if (!mounted.current) return;
      const before = current.current;
      let next: unknown;
      if (typeof update === 'function') {
        next = update(before);
        if (next === before) return;
      } else {
        const patch = update !== null && typeof update === 'object' ? update : {};
        next = { ...before, ...patch };
      }
      const normalized = normalizeAppSettings(next);
      current.current = normalized;
      saveAppSettings(normalized, storage);
      setAppSettings(normalized);
    },
    [storage],
  );

  const updateShowEmptyGuide = useCallback(
    (show: boolean) => {
      if (!mounted.current) return;
      writeShowEmptyGuide(show, storage);
      setShowEmptyGuide(show);
    },
    [storage],
  );

  return { appSettings, showEmptyGuide, updateAppSettings, updateShowEmptyGuide };
}
