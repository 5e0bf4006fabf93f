export { englishCatalogue } from './catalogue.en';
export type { Catalogue, CatalogueEntry, PluralEntry } from './catalogueTypes';
export {
  defaultLocales,
  isSupportedLanguage,
  languageSettingValues,
  supportedLanguages,
  textCatalogues,
  type LanguageSetting,
  type SupportedLanguage,
} from './catalogues';
export { fillPlaceholders, type TextParams } from './fillPlaceholders';
export { browserLanguages, primaryTag, resolveLanguage, resolveLanguageLocale } from './language';
export { splitRichText } from './splitRichText';
export {
  currentLocale,
  currentTranslator,
  defaultTranslator,
  makeTranslator,
  setCurrentTranslator,
  translate,
  type TranslateFn,
  type Translator,
} from './translator';
export { TranslatorContext } from './TranslatorContext';
export { useLanguage } from './useLanguage';
export { useTranslator } from './useTranslator';
