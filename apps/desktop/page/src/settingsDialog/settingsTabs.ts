// The tabs of the settings dialog, in their order.
export const settingsTabs = [
  { id: 'general', labelKey: 'settings.tabGeneral' },
  { id: 'appearance', labelKey: 'settings.appearance' },
  { id: 'ai', labelKey: 'settings.tabAi' },
  { id: 'matrices', labelKey: 'matrixSettings.title' },
  { id: 'folder', labelKey: 'settings.taskFolder' },
  { id: 'account', labelKey: 'settings.tabAccount' },
  { id: 'about', labelKey: 'about.title' },
] as const;

export type SettingsTabId = (typeof settingsTabs)[number]['id'];

export type SettingsTab = (typeof settingsTabs)[number];

export function settingsTabFor(
  id: unknown,
  tabs: readonly SettingsTab[] = settingsTabs,
): SettingsTabId {
  return tabs.find((tab) => tab.id === id)?.id ?? 'general';
}
