export const voiceLanguages = [
  'ar-SA',
  'zh-CN',
  'nl-NL',
  'en-GB',
  'en-US',
  'fr-FR',
  'de-DE',
  'hi-IN',
  'id-ID',
  'it-IT',
  'ja-JP',
  'ko-KR',
  'pl-PL',
  'pt-BR',
  'pt-PT',
  'ru-RU',
  'es-MX',
  'es-ES',
  'sv-SE',
  'vi-VN',
] as const;

export type VoiceLanguage = (typeof voiceLanguages)[number];

export const defaultVoiceLanguage: VoiceLanguage = 'en-US';

export function isVoiceLanguage(value: unknown): value is VoiceLanguage {
  return typeof value === 'string' && (voiceLanguages as readonly string[]).includes(value);
}

export function voiceLanguageOrDefault(value: unknown): VoiceLanguage {
  return isVoiceLanguage(value) ? value : defaultVoiceLanguage;
}

const defaultVoiceLanguageByBase: Readonly<Record<string, VoiceLanguage>> = (() => {
  const table: Record<string, VoiceLanguage> = {};
  for (const id of voiceLanguages) {
    const base = id.split('-')[0];
    if (!(base in table)) table[base] = id;
  }
  return Object.freeze({ ...table, en: 'en-US', es: 'es-MX', pt: 'pt-BR' });
})();

export function resolveVoiceLanguage(locale: unknown): VoiceLanguage | '' {
  const text = typeof locale === 'string' ? locale.trim().replace(/_/g, '-') : '';
  if (text === '') return '';
  const parts = text.split('-');
  const base = parts[0].toLowerCase();
  if (parts.length >= 2) {
    const candidate = `${base}-${parts[parts.length - 1].toUpperCase()}`;
    if (isVoiceLanguage(candidate)) return candidate;
  }
  return Object.prototype.hasOwnProperty.call(defaultVoiceLanguageByBase, base)
    ? defaultVoiceLanguageByBase[base]
    : '';
}

interface NavigatorLanguages {
  language?: unknown;
  languages?: unknown;
}

export function browserVoiceLanguage(
  nav: NavigatorLanguages | null = typeof navigator === 'undefined' ? null : navigator,
): VoiceLanguage {
  if (!nav) return defaultVoiceLanguage;
  const list = Array.isArray(nav.languages) ? nav.languages : [];
  for (const candidate of [nav.language, ...list]) {
    const id = resolveVoiceLanguage(candidate);
    if (id !== '') return id;
  }
  return defaultVoiceLanguage;
}
