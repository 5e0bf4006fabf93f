// The tabs of the settings dialog, in their order. The AI and Account tabs join later.
export const settingsTabs = [
  { id: 'general', labelKey: 'settings.tabGeneral' },
  { id: 'appearance', labelKey: 'settings.appearance' },
  { id: 'matrices', labelKey: 'matrixSettings.title' },
  { id: 'folder', labelKey: 'settings.taskFolder' },
  { id: 'about', labelKey: 'about.title' },
] as const;

export type SettingsTabId = (typeof settingsTabs)[number]['id'];

export function settingsTabFor(id: unknown): SettingsTabId {
  return settingsTabs.find((tab) => tab.id === id)?.id ?? 'general';
}
