import type { TranslateFn } from '../texts/translator';

export interface UpdateButtonState {
  label: string;
  title: string;
  hasProblem: boolean;
  disabled: boolean;
}

// What the title bar's update button shows for the update hook's values. While another
// install is at work the button reads as updating but can ask again: that install may fail
// with no page left to say so.
export function updateButtonState(
  version: string,
  { installing, underWay, problem }: { installing: boolean; underWay: boolean; problem: string },
  t: TranslateFn,
): UpdateButtonState {
  const hasProblem = problem !== '';
  let label = t('update.restart');
  if (installing || underWay) label = t('update.installing');
  else if (hasProblem) label = t('update.retry');
  let title = t('update.readyTitle', { version });
  if (hasProblem) title = problem;
  else if (underWay) title = t('update.underWay');
  return { label, title, hasProblem, disabled: installing };
}
