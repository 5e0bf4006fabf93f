import type { VaultRoot } from '../store/storeTypes';
import { translate, type TranslateFn } from '../texts/translator';

// One line about the open task folder, for the settings dialog and the tour.
export function vaultDescription(
  folder: VaultRoot | null | undefined,
  t: TranslateFn = translate,
): string {
  if (folder?.kind === 'desktop') return t('vault.description', { path: folder.path });
  if (folder?.kind === 'browser') return t('vault.descriptionBrowser');
  return t('vault.descriptionGeneric');
}
