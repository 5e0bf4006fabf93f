import { currentLocale, translate } from '../texts';

// "Deleted Mar 1, 2:05 PM" in the page's locale; empty for a missing or invalid time.
export function deletedAtLabel(
  deletedAt: string | null | undefined,
  t = translate,
  locale = currentLocale(),
): string {
  if (!deletedAt) return '';
  const time = new Date(deletedAt);
  if (Number.isNaN(time.getTime())) return '';
  const date = new Intl.DateTimeFormat(locale, {
    month: 'short',
    day: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
  }).format(time);
  return t('trash.deletedAt', { date });
}
