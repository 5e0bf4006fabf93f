import { translate, type TranslateFn } from '../texts/translator';

export interface QuickAddChoice {
  value: string;
  label: string;
}

const otherPlatforms: readonly (readonly [string, string])[] = [
  ['ctrl+shift+n', 'Ctrl+Shift+N'],
  ['ctrl+shift+space', 'Ctrl+Shift+Space'],
  ['ctrl+shift+f9', 'Ctrl+Shift+F9'],
];

const macPlatform: readonly (readonly [string, string])[] = [
  ['ctrl+alt+space', '⌃⌥Space'],
  ['ctrl+alt+n', '⌃⌥N'],
  ['ctrl+shift+space', '⌃⇧Space'],
];

export function quickAddChoices(isMac: boolean, t: TranslateFn = translate): QuickAddChoice[] {
  const list = isMac ? macPlatform : otherPlatforms;
  return [
    ...list.map(([value, label]) => ({ value, label })),
    { value: 'off', label: t('quickAdd.shortcutOff') },
  ];
}

export function defaultQuickAddShortcut(isMac: boolean): string {
  return isMac ? macPlatform[0][0] : otherPlatforms[0][0];
}

export function normalizeQuickAddShortcut(value: unknown, isMac: boolean): string {
  const known = quickAddChoices(isMac).some((choice) => choice.value === value);
  return known ? (value as string) : defaultQuickAddShortcut(isMac);
}
