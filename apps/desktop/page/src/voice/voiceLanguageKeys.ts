import type { VoiceLanguage } from '../settings/voiceLanguages';

// The catalogue key of each voice language's label.
const labelKeys: Readonly<Record<VoiceLanguage, string>> = {
  'ar-SA': 'voice.langArabic',
  'zh-CN': 'voice.langChineseMandarinSimplified',
  'nl-NL': 'voice.langDutch',
  'en-GB': 'voice.langEnglishUK',
  'en-US': 'voice.langEnglishUS',
  'fr-FR': 'voice.langFrench',
  'de-DE': 'voice.langGerman',
  'hi-IN': 'voice.langHindi',
  'id-ID': 'voice.langIndonesian',
  'it-IT': 'voice.langItalian',
  'ja-JP': 'voice.langJapanese',
  'ko-KR': 'voice.langKorean',
  'pl-PL': 'voice.langPolish',
  'pt-BR': 'voice.langPortugueseBrazil',
  'pt-PT': 'voice.langPortuguesePortugal',
  'ru-RU': 'voice.langRussian',
  'es-MX': 'voice.langSpanishLatinAmerica',
  'es-ES': 'voice.langSpanishSpain',
  'sv-SE': 'voice.langSwedish',
  'vi-VN': 'voice.langVietnamese',
};

export function voiceLanguageKey(id: VoiceLanguage): string {
  return labelKeys[id];
}
