import type { TranslateFn } from '../texts/translator';
import type { QuickAddShortcutView } from './settingsDialogTypes';

export interface RowDescription {
  text: string;
  tone: '' | 'warning';
}

// The Quick Add row's note: the back end's message when registration failed, else the hint.
export function quickAddDescription(
  state: QuickAddShortcutView,
  isMac: boolean,
  t: TranslateFn,
): RowDescription {
  if (state.supported && state.choice !== 'off' && !state.registered) {
    return { text: state.message, tone: 'warning' };
  }
  if (!isMac && state.choice === 'ctrl+shift+n') {
    return { text: `${t('settings.quickAddHint')} ${t('settings.quickAddHintWindows')}`, tone: '' };
  }
  return { text: t('settings.quickAddHint'), tone: '' };
}
