import { browserVoiceLanguage, isVoiceLanguage } from './voiceLanguages';
import { normalizeAppSettings, type AppSettings } from './appSettings';
import { pageStorage, type PageStorage } from './pageStorage';
import { storageKeys } from './storageKeys';

interface NavigatorScope {
  navigator?: { language?: unknown; languages?: unknown };
}

function parseStored(text: string | null): Record<string, unknown> {
  if (text === null) return {};
  try {
    const value: unknown = JSON.parse(text);
    return value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

function storedVoiceLanguage(stored: Record<string, unknown>): unknown {
  if (Object.prototype.hasOwnProperty.call(stored, 'voiceLanguage')) return stored.voiceLanguage;
  return stored.voice_language;
}

// Without a valid stored voice language one is derived from the browser; it is written
// back only with the next change.
export function loadAppSettings(
  storage: PageStorage = pageStorage,
  scope: NavigatorScope | null = typeof window === 'undefined' ? null : window,
): AppSettings {
  const stored = parseStored(storage.read(storageKeys.appSettings));
  const settings = normalizeAppSettings(stored);
  if (!isVoiceLanguage(storedVoiceLanguage(stored))) {
    settings.voiceLanguage = browserVoiceLanguage(scope?.navigator ?? null);
  }
  return settings;
}

export function saveAppSettings(settings: unknown, storage: PageStorage = pageStorage): void {
  storage.write(storageKeys.appSettings, JSON.stringify(normalizeAppSettings(settings)));
}
