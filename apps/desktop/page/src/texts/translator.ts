import { textCatalogues, type SupportedLanguage } from './catalogues';
import { isPluralEntry } from './catalogueTypes';
import { fillPlaceholders, type TextParams } from './fillPlaceholders';
import { resolveLanguageLocale } from './language';

export type TranslateFn = (key: string, params?: TextParams) => string;

export interface Translator {
  readonly language: SupportedLanguage;
  readonly locale: string;
  readonly t: TranslateFn;
}

function pluralRulesFor(locale: string): Intl.PluralRules {
  try {
    return new Intl.PluralRules(locale);
  } catch {
    return new Intl.PluralRules('en-US');
  }
}

export function makeTranslator(language: SupportedLanguage, locale?: string): Translator {
  const resolvedLocale = locale ?? resolveLanguageLocale(language, []);
  const catalogue = textCatalogues[language] ?? textCatalogues.en;
  const english = textCatalogues.en;
  const rules = pluralRulesFor(resolvedLocale);

  const t: TranslateFn = (key, params) => {
    const entry = Object.prototype.hasOwnProperty.call(catalogue, key)
      ? catalogue[key]
      : Object.prototype.hasOwnProperty.call(english, key)
        ? english[key]
        : undefined;
    if (entry === undefined) return key;
    let text: string;
    if (isPluralEntry(entry)) {
      const count =
        params && Object.prototype.hasOwnProperty.call(params, 'count') ? params.count : NaN;
      const category = rules.select(typeof count === 'number' ? count : Number.NaN);
      text = category === 'one' ? entry.one : entry.other;
    } else {
      text = entry;
    }
    return fillPlaceholders(text, params);
  };

  return Object.freeze({ language, locale: resolvedLocale, t });
}

export const defaultTranslator: Translator = makeTranslator('en', 'en-US');

let current: Translator = defaultTranslator;

export function setCurrentTranslator(translator: Translator | null | undefined): void {
  current = translator ?? defaultTranslator;
}

export function currentTranslator(): Translator {
  return current;
}

// For code outside the interface: services, announcements, stores.
export function translate(key: string, params?: TextParams): string {
  return current.t(key, params);
}

export function currentLocale(): string {
  return current.locale;
}
