import { useEffect } from 'react';
import type { AppSettings } from '../settings/appSettings';
import type { AppSettingsUpdate } from '../settings/useAppSettings';

// A stored Pro choice cannot sort where the hosted service is not set up (the account
// summary says so once it has loaded): the setting falls back to no AI.
export function useUnavailableProFallback(
  aiProvider: AppSettings['aiProvider'],
  proConfigured: boolean,
  updateAppSettings: (update: AppSettingsUpdate) => void,
) {
  useEffect(() => {
    if (aiProvider !== 'pro' || proConfigured) return;
    updateAppSettings((current) =>
      current.aiProvider === 'pro' ? { ...current, aiProvider: 'none' } : current,
    );
  }, [aiProvider, proConfigured, updateAppSettings]);
}
