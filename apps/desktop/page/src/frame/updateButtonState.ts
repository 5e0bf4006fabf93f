import type { TranslateFn } from '../texts/translator';

export interface UpdateButtonState {
  label: string;
  title: string;
  hasProblem: boolean;
  disabled: boolean;
}

// What the title bar's update button shows for the update hook's values.
export function updateButtonState(
  version: string,
  installing: boolean,
  problem: string,
  t: TranslateFn,
): UpdateButtonState {
  const hasProblem = problem !== '';
  let label = t('update.restart');
  if (installing) label = t('update.installing');
  else if (hasProblem) label = t('update.retry');
  return {
    label,
    title: hasProblem ? problem : t('update.readyTitle', { version }),
    hasProblem,
    disabled: installing,
  };
}
