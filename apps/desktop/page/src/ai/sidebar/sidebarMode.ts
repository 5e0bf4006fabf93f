// The AI sidebar's mode: badge, card texts and setup heading for the chosen AI type.
import { translate } from '../../texts';
import { isProviderReady, type AiProvider, type ProviderKeyEntry } from '../aiProviders';

export interface SidebarMode {
  ready: boolean;
  badge: string;
  title: string;
  subtitle: string;
  setupHeading: string;
}

export function sidebarMode(
  provider: AiProvider,
  state: ProviderKeyEntry | null | undefined,
  proConfigured: boolean,
): SidebarMode {
  const ready = isProviderReady(provider, state);
  const label = provider.label;
  if (provider.id === 'none') {
    return {
      ready,
      badge: translate('ai.badgeNone'),
      title: translate('ai.modeNone'),
      subtitle: translate('ai.subtitleNone'),
      setupHeading: translate('ai.noneSetUp'),
    };
  }
  if (provider.id === 'local') {
    return {
      ready,
      badge: translate('ai.badgeLocal'),
      title: translate('ai.modeLocal'),
      subtitle: translate('ai.subtitleLocal'),
      setupHeading: translate('ai.noneSetUp'),
    };
  }
  if (provider.id === 'pro') {
    const [title, subtitle] = !proConfigured
      ? ['ai.modeProMissing', 'ai.subtitleChoose']
      : ready
        ? ['ai.modePro', 'ai.subtitlePro']
        : ['ai.modeProSignedOut', 'ai.subtitleProSignIn'];
    return {
      ready,
      badge: translate('ai.badgePro'),
      title: translate(title),
      subtitle: translate(subtitle),
      setupHeading: translate(proConfigured ? 'ai.signInToPro' : 'ai.setUpOtherWay'),
    };
  }
  return {
    ready,
    badge: translate('ai.badgeByoKey'),
    title: ready
      ? translate('ai.modeCloud', { label })
      : translate('ai.modeNoKey', { provider: label }),
    subtitle: !ready
      ? translate('ai.subtitleSaveKey', { provider: label })
      : state?.locked
        ? translate('ai.subtitleKeyringLocked')
        : translate('ai.subtitleCloud'),
    setupHeading: translate('ai.noKeyYet', { provider: label }),
  };
}
