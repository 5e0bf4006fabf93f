import { useTranslator } from '../../texts';

export interface AiIntroCardProps {
  reviewFirst: boolean;
  canTryExample: boolean;
  onTryExample: () => void;
  onDismiss: () => void;
}

// How sorting works, shown until the user has seen it once.
export function AiIntroCard({
  reviewFirst,
  canTryExample,
  onTryExample,
  onDismiss,
}: AiIntroCardProps) {
  const { t } = useTranslator();
  return (
    <section className="ai-intro-card" aria-label={t('aiIntro.title')}>
      <h3>{t('aiIntro.title')}</h3>
      <ol>
        <li>{t('aiIntro.stepPaste')}</li>
        <li>{t('aiIntro.stepSort')}</li>
        <li>{t(reviewFirst ? 'aiIntro.stepReview' : 'aiIntro.stepNoReview')}</li>
      </ol>
      <div className="ai-intro-actions">
        {canTryExample ? (
          <button type="button" onClick={onTryExample}>
            {t('aiIntro.tryExample')}
          </button>
        ) : null}
        <button type="button" className="primary-button" onClick={onDismiss}>
          {t('aiIntro.gotIt')}
        </button>
      </div>
    </section>
  );
}
