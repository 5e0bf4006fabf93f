import type { Quadrant } from '@quillmark/core';
import { CloseIcon } from '../icons/CloseIcon';
import { useTranslator } from '../texts';
import { QuadrantGlyph } from '../views/QuadrantGlyph';
import { QUADRANTS, quadrantMeta } from '../views/quadrantMeta';
import type { WeekReviewStats } from './weekReview';

export interface WeekReviewCardProps {
  stats: WeekReviewStats;
  onDismiss: () => void;
}

export function WeekReviewCard({ stats, onDismiss }: WeekReviewCardProps) {
  const { t } = useTranslator();
  const anyDone = stats.splitCounts.some((count) => count > 0);
  return (
    <section className="week-review-card" aria-label={t('weekReview.label')}>
      <header className="week-review-header">
        <strong>{t('weekReview.title')}</strong>
        <span className="week-review-counts">
          {t('weekReview.summary', {
            thisWeek: stats.thisWeekCount,
            lastWeek: stats.priorWeekCount,
          })}
        </span>
        <button
          type="button"
          className="week-review-dismiss"
          title={t('weekReview.dismissTitle')}
          aria-label={t('weekReview.dismissLabel')}
          onClick={onDismiss}
        >
          <CloseIcon size={14} />
        </button>
      </header>
      {anyDone ? (
        <p className="week-review-split">
          <span className="week-review-split-label">
            {t(
              stats.splitWeek === 'prior' ? 'weekReview.lastWeekSplit' : 'weekReview.thisWeekSplit',
            )}
          </span>
          {QUADRANTS.map((quadrant: Quadrant) => (
            <span key={quadrant} className="week-review-quadrant">
              <QuadrantGlyph lit={quadrant} />
              {t('weekReview.split', {
                quadrant,
                action: quadrantMeta[quadrant].action,
                count: stats.splitCounts[quadrant - 1],
              })}
            </span>
          ))}
        </p>
      ) : (
        <p className="week-review-split">{t('weekReview.empty')}</p>
      )}
      {stats.insight !== '' && <p className="week-review-insight">{stats.insight}</p>}
    </section>
  );
}
