import { useAppSettings } from './settings/useAppSettings';
import { AppFrame } from './frame/AppFrame';
import { TranslatorContext } from './texts/TranslatorContext';
import { useLanguage } from './texts/useLanguage';

// The page's root: settings and texts for everything below.
export function AppRoot() {
  const settings = useAppSettings();
  const translator = useLanguage(settings.appSettings.language);
  return (
    <TranslatorContext.Provider value={translator}>
      <AppFrame settings={settings} translator={translator} />
    </TranslatorContext.Provider>
  );
}
