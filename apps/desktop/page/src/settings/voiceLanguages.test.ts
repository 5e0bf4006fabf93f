import { describe, expect, it } from 'vitest';
import { browserVoiceLanguage, resolveVoiceLanguage, voiceLanguages } from './voiceLanguages';

describe('voice languages', () => {
  it('has the 20 ids', () => {
    expect(voiceLanguages).toHaveLength(20);
  });

  it.each([
    ['en_gb', 'en-GB'],
    ['EN', 'en-US'],
    ['es-AR', 'es-MX'],
    ['pt', 'pt-BR'],
    ['zh-TW', 'zh-CN'],
    ['zh-Hans-CN', 'zh-CN'],
    ['fil-PH', ''],
    ['', ''],
    ['  de-at ', 'de-DE'],
    ['constructor', ''],
  ])('resolveVoiceLanguage(%j) is %j', (locale, id) => {
    expect(resolveVoiceLanguage(locale)).toBe(id);
  });

  it('takes the first browser language that maps', () => {
    expect(browserVoiceLanguage({ language: 'fil', languages: ['fil', 'de-AT'] })).toBe('de-DE');
    expect(browserVoiceLanguage({ language: 'fil', languages: ['tlh'] })).toBe('en-US');
    expect(browserVoiceLanguage(null)).toBe('en-US');
  });
});
