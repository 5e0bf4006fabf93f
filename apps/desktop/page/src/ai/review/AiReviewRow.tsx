import { DateField } from '../../dialogs/DateField';
import { TimeField } from '../../dialogs/TimeField';
import { CloseIcon } from '../../icons/CloseIcon';
import { useTranslator } from '../../texts';
import { QuadrantGlyph } from '../../views/QuadrantGlyph';
import { QUADRANTS, quadrantMeta, quadrantStyle } from '../../views/quadrantMeta';
import type { AiQuadrant } from '../normalizeClassification';
import type { ReviewRow } from './reviewRows';

export interface AiReviewRowProps {
  row: ReviewRow;
  number: number;
  busy: boolean;
  onChange: (patch: Partial<ReviewRow>) => void;
  onRemove: () => void;
}

// One draft of the review: title, quadrant, date and time, reminder, and its source.
export function AiReviewRow({ row, number, busy, onChange, onRemove }: AiReviewRowProps) {
  const { t } = useTranslator();
  const chosen = row.quadrant;
  const sourceText = row.originalText || row.reason || t('aiReview.draftedSource');
  const canRemind = row.due !== '' && row.dueTime !== '';
  const className = [
    'ai-review-row',
    chosen === null ? 'is-unsorted' : '',
    row.title.trim() === '' ? 'is-dropped' : '',
  ]
    .filter(Boolean)
    .join(' ');
  return (
    <li
      className={className}
      style={chosen ? quadrantStyle(chosen) : undefined}
      data-review-id={row.reviewId}
    >
      <div className="ai-review-title-line">
        <input
          type="text"
          value={row.title}
          aria-label={t('aiReview.taskTitleLabel', { number })}
          data-autofocus={number === 1 ? 'true' : undefined}
          onChange={(event) => onChange({ title: event.target.value })}
        />
        <button
          type="button"
          className="ai-review-remove hit-target"
          aria-label={t('aiReview.removeTaskLabel', { number })}
          disabled={busy}
          onClick={onRemove}
        >
          <CloseIcon />
        </button>
      </div>
      <div className="ai-review-quadrant-line">
        <div
          className="ai-review-quadrants"
          role="group"
          aria-label={t('aiReview.taskQuadrantLabel', { number })}
        >
          {QUADRANTS.map((quadrant) => (
            <button
              key={quadrant}
              type="button"
              className={chosen === quadrant ? 'is-selected' : undefined}
              title={quadrantMeta[quadrant].label}
              aria-pressed={chosen === quadrant}
              style={quadrantStyle(quadrant)}
              onClick={() => onChange({ quadrant: quadrant as AiQuadrant })}
            >
              <QuadrantGlyph lit={quadrant} />
              <span className="sr-only">{t('common.quadrantShort', { quadrant })}</span>
            </button>
          ))}
        </div>
        <span className="ai-review-quadrant-name">
          {chosen ? quadrantMeta[chosen].action : t('aiReview.chooseQuadrant')}
        </span>
      </div>
      <div className="ai-review-schedule">
        <label>
          <span>{t('aiReview.date')}</span>
          <DateField
            aria-label={t('aiReview.taskDateLabel', { number })}
            value={row.due}
            onChange={(due) => onChange({ due })}
          />
        </label>
        <label>
          <span>{t('aiReview.time')}</span>
          <TimeField
            aria-label={t('aiReview.taskTimeLabel', { number })}
            value={row.dueTime}
            onChange={(dueTime) => onChange({ dueTime })}
          />
        </label>
        <label className="check-row">
          <input
            type="checkbox"
            aria-label={t('aiReview.taskRemindLabel', { number })}
            checked={row.reminderEnabled}
            disabled={!canRemind}
            onChange={(event) => onChange({ reminderEnabled: event.target.checked })}
          />
          <span>{t('aiReview.remind')}</span>
        </label>
      </div>
      <details className="ai-review-source">
        <summary>
          {t('aiReview.source')}
          {row.sourceId ? ` #${row.sourceId}` : ''}
        </summary>
        <p>{sourceText}</p>
      </details>
    </li>
  );
}
