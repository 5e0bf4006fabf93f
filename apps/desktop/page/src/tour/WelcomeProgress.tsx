import { useTranslator } from '../texts/useTranslator';

export function WelcomeProgress({ step, count }: { step: number; count: number }) {
  const { t } = useTranslator();
  return (
    <div
      className="welcome-progress"
      role="progressbar"
      aria-label={t('welcome.progress', { step: step + 1, count })}
      aria-valuemin={1}
      aria-valuemax={count}
      aria-valuenow={step + 1}
    >
      {Array.from({ length: count }, (_, index) => (
        <span
          key={index}
          className={
            index <= step ? 'welcome-progress-segment is-done' : 'welcome-progress-segment'
          }
        />
      ))}
    </div>
  );
}
