import { useEffect, useMemo, useState } from 'react';
import { browserLanguages, resolveLanguage, resolveLanguageLocale } from './language';
import { makeTranslator, setCurrentTranslator, type Translator } from './translator';

function sameList(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((value, index) => value === b[index]);
}

// Used once, by the app root: resolves language and locale and keeps the translator current.
export function useLanguage(setting: unknown): Translator {
  const [languages, setLanguages] = useState<string[]>(() => browserLanguages());

  useEffect(() => {
    if (typeof window === 'undefined') return undefined;
    const onChange = () => {
      const next = browserLanguages();
      setLanguages((previous) => (sameList(previous, next) ? previous : next));
    };
    window.addEventListener('languagechange', onChange);
    return () => window.removeEventListener('languagechange', onChange);
  }, []);

  const language = resolveLanguage(setting, languages);
  const locale = resolveLanguageLocale(language, languages);
  const translator = useMemo(() => makeTranslator(language, locale), [language, locale]);
  // Current in the same render, so code called while rendering already sees it.
  setCurrentTranslator(translator);

  useEffect(() => {
    if (typeof document !== 'undefined') document.documentElement.lang = translator.language;
  }, [translator]);

  return translator;
}
