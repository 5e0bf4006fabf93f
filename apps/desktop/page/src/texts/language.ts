import { defaultLocales, isSupportedLanguage, type SupportedLanguage } from './catalogues';

interface NavigatorLanguages {
  language?: unknown;
  languages?: unknown;
}

function defaultNavigator(): NavigatorLanguages | null {
  return typeof navigator === 'undefined' ? null : navigator;
}

// Pass null for a page without a navigator.
export function browserLanguages(nav: NavigatorLanguages | null = defaultNavigator()): string[] {
  if (!nav) return [];
  const list =
    Array.isArray(nav.languages) && nav.languages.length > 0 ? nav.languages : [nav.language];
  return list.filter((entry): entry is string => typeof entry === 'string' && entry !== '');
}

export function primaryTag(tag: string | undefined | null): string {
  return (tag ?? '').split('-')[0].toLowerCase();
}

export function resolveLanguage(setting: unknown, languages: readonly string[]): SupportedLanguage {
  if (isSupportedLanguage(setting)) return setting;
  for (const tag of languages) {
    const primary = primaryTag(tag);
    if (isSupportedLanguage(primary)) return primary;
  }
  return 'en';
}

export function resolveLanguageLocale(
  language: SupportedLanguage,
  languages: readonly string[] = [],
): string {
  const match = languages.find((tag) => primaryTag(tag) === language);
  return match ?? defaultLocales[language] ?? 'en-US';
}
