// The hint under the AI type choice, and whether the choice is ready to use.
import type { AiProvider, ProviderKeyEntry } from '../../ai/aiProviders';
import { translate } from '../../texts';

interface Summary {
  signedIn?: boolean;
  configured?: boolean;
  error?: string | null;
}

export function typeHint(
  provider: AiProvider,
  entry: ProviderKeyEntry | undefined,
  summary: Summary | null | undefined,
): { text: string; ready: boolean } {
  if (provider.id === 'none') return { text: translate('aiSettings.noneHint'), ready: false };
  if (provider.id === 'local') return { text: '', ready: false };
  if (provider.id === 'pro') {
    if (summary?.configured === false) {
      return { text: translate('aiSettings.proMissing'), ready: false };
    }
    if (summary?.error === 'UNAUTHENTICATED') {
      return { text: translate('aiSettings.proExpired'), ready: false };
    }
    if (summary?.signedIn === true) return { text: translate('aiSettings.proReady'), ready: true };
    return { text: translate('aiSettings.proNeedsAccount'), ready: false };
  }
  const label = provider.label;
  if (entry?.hasKey !== true) {
    return { text: translate('aiSettings.cloudNeedsKey', { provider: label }), ready: false };
  }
  // A key in a locked keyring: the sidebar's words, as sorting asks for the password first.
  if (entry.locked === true) return { text: translate('ai.subtitleKeyringLocked'), ready: true };
  return { text: translate('aiSettings.cloudReady', { provider: label }), ready: true };
}
