import { useTranslator } from '../texts/useTranslator';

export interface CompletionToastProps {
  nextDue: string;
}

function nextDueLabel(nextDue: string, locale: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(nextDue);
  if (!match) return nextDue;
  const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  try {
    return date.toLocaleDateString(locale, { month: 'short', day: '2-digit' });
  } catch {
    return date.toLocaleDateString('en-US', { month: 'short', day: '2-digit' });
  }
}

export function CompletionToast({ nextDue }: CompletionToastProps) {
  const { t, locale } = useTranslator();
  return (
    <div className="reminder-toast completion-toast" role="status" aria-live="polite">
      {t('completion.repeatsNext', { date: nextDueLabel(nextDue, locale) })}
    </div>
  );
}
