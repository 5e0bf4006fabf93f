import type { TranslateFn } from '../texts/translator';
import type { TrayLabels } from '../shared/windowCommands';

export function trayLabelsFrom(t: TranslateFn): TrayLabels {
  return {
    quickAdd: t('tray.quickAdd'),
    showApp: t('tray.showApp'),
    hide: t('tray.hide'),
    quit: t('tray.quit'),
  };
}
