export const themes = [
  { id: 'system', labelKey: 'settings.themeSystem' },
  { id: 'dark', labelKey: 'settings.themeDark' },
  { id: 'light', labelKey: 'settings.themeLight' },
  { id: 'high_contrast', labelKey: 'settings.themeHighContrast' },
] as const;

export type ThemeSetting = (typeof themes)[number]['id'];

export type ResolvedTheme = Exclude<ThemeSetting, 'system'>;

export const darkSchemeQuery = '(prefers-color-scheme: dark)';

export function isThemeSetting(value: unknown): value is ThemeSetting {
  return themes.some((theme) => theme.id === value);
}

export function systemPrefersDark(): boolean {
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return true;
  try {
    return window.matchMedia(darkSchemeQuery).matches;
  } catch {
    return true;
  }
}

export function resolveTheme(theme: ThemeSetting, prefersDark: boolean): ResolvedTheme {
  if (theme === 'system') return prefersDark ? 'dark' : 'light';
  return theme;
}
