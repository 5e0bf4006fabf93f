import { describe, expect, it } from 'vitest';
import { browserLanguages, resolveLanguage, resolveLanguageLocale } from './language';

describe('browserLanguages', () => {
  it.each([
    [null, []],
    [{ languages: ['en-GB', 'de'], language: 'fr' }, ['en-GB', 'de']],
    [{ languages: [], language: 'fr' }, ['fr']],
    [{ languages: ['', 3, 'de'] }, ['de']],
    [{ language: '' }, []],
  ])('%j gives %j', (nav, list) => {
    expect(browserLanguages(nav)).toEqual(list);
  });
});

describe('language and locale', () => {
  it.each([
    ['en', ['de-DE'], 'en', 'en-US'],
    ['system', ['en-GB', 'de'], 'en', 'en-GB'],
    ['system', ['de', 'EN-au'], 'en', 'EN-au'],
    ['system', [], 'en', 'en-US'],
    ['klingon', ['fr-FR'], 'en', 'en-US'],
  ])('setting %s with %j gives %s / %s', (setting, languages, language, locale) => {
    const resolved = resolveLanguage(setting, languages);
    expect(resolved).toBe(language);
    expect(resolveLanguageLocale(resolved, languages)).toBe(locale);
  });

  it('gives en and en-US with no navigator', () => {
    const languages = browserLanguages(null);
    expect(resolveLanguage('system', languages)).toBe('en');
    expect(resolveLanguageLocale('en', languages)).toBe('en-US');
  });
});
