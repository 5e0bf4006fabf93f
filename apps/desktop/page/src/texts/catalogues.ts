import { englishCatalogue } from './catalogue.en';
import type { Catalogue } from './catalogueTypes';

export const supportedLanguages = ['en'] as const;

export type SupportedLanguage = (typeof supportedLanguages)[number];

export type LanguageSetting = 'system' | SupportedLanguage;

export const languageSettingValues: readonly LanguageSetting[] = ['system', ...supportedLanguages];

export const textCatalogues: Readonly<Record<SupportedLanguage, Catalogue>> = Object.freeze({
  en: Object.freeze(englishCatalogue),
});

export const defaultLocales: Readonly<Record<SupportedLanguage, string>> = Object.freeze({
  en: 'en-US',
});

export function isSupportedLanguage(value: unknown): value is SupportedLanguage {
  return typeof value === 'string' && (supportedLanguages as readonly string[]).includes(value);
}
