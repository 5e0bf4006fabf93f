import { useState } from 'react';
import { ModalDialog } from '../../dialogs/ModalDialog';
import { useTranslator } from '../../texts';
import { QuadrantGlyph } from '../../views/QuadrantGlyph';
import { QUADRANTS } from '../../views/quadrantMeta';
import type { AiDraftItem, DraftsAdded } from '../aiDraft';
import { needsReviewStatus } from '../coachingText';
import { AiReviewRow } from './AiReviewRow';
import { confirmedItems, keptRows, reviewRowsOf, withReminder, type ReviewRow } from './reviewRows';

export interface AiReviewDialogProps {
  items: readonly unknown[];
  status?: unknown;
  onClose: () => void;
  // `addedBefore`: how many of this review an earlier try added. Answers the drafts not added.
  onConfirm: (items: AiDraftItem[], addedBefore: number) => Promise<DraftsAdded | void>;
}

// The sorted drafts, checked and adjusted by the user before they become tasks.
export function AiReviewDialog({ items, status, onClose, onConfirm }: AiReviewDialogProps) {
  const { t } = useTranslator();
  const [rows, setRows] = useState(() => reviewRowsOf(items));
  const [busy, setBusy] = useState(false);
  // Added by a try that saved only some of the drafts; their rows are gone.
  const [added, setAdded] = useState(0);
  const kept = keptRows(rows);
  const unsorted = kept.filter((row) => row.quadrant === null).length;
  const statusText = typeof status === 'string' ? status : '';
  const canConfirm = kept.length > 0 && unsorted === 0 && !busy;

  const change = (reviewId: string, patch: Partial<ReviewRow>) =>
    setRows((current) =>
      current.map((row) => (row.reviewId === reviewId ? withReminder({ ...row, ...patch }) : row)),
    );
  const remove = (reviewId: string) =>
    setRows((current) => current.filter((row) => row.reviewId !== reviewId));

  const confirm = async () => {
    if (!canConfirm) return;
    setBusy(true);
    const items = confirmedItems(rows);
    try {
      const answer = await onConfirm(items, added);
      const left = new Set(answer?.notAdded ?? items);
      const addedIds = new Set(
        kept.filter((_, at) => !left.has(items[at])).map((row) => row.reviewId),
      );
      if (addedIds.size > 0 && addedIds.size < items.length) {
        setRows((current) => current.filter((row) => !addedIds.has(row.reviewId)));
        setAdded((count) => count + addedIds.size);
      }
    } catch {
      // The store shows its own error; the dialog stays usable.
    } finally {
      setBusy(false);
    }
  };

  const close = () => {
    if (!busy) onClose();
  };

  return (
    <ModalDialog title={t('aiReview.title')} size="wide" onClose={close} closeDisabled={busy}>
      <div className="ai-review">
        <div className="ai-review-summary">
          <div>
            <p className="ai-review-count">{t('aiReview.drafted', { count: kept.length })}</p>
            <p className="dialog-subtitle">{t('aiReview.intro')}</p>
          </div>
          <ul className="ai-review-balance" aria-label={t('aiReview.balanceLabel')}>
            {QUADRANTS.map((quadrant) => (
              <li key={quadrant}>
                <QuadrantGlyph lit={quadrant} />
                {t('aiReview.balance', {
                  quadrant,
                  count: kept.filter((row) => row.quadrant === quadrant).length,
                })}
              </li>
            ))}
          </ul>
        </div>
        {needsReviewStatus(statusText) ? (
          <p className="ai-review-warning" role="alert">
            {statusText}
          </p>
        ) : statusText !== '' ? (
          <details className="ai-review-notes">
            <summary>{t('aiReview.notes')}</summary>
            <p>{statusText}</p>
          </details>
        ) : null}
        <ol className="ai-review-rows">
          {rows.map((row, index) => (
            <AiReviewRow
              key={row.reviewId}
              row={row}
              number={index + 1}
              busy={busy}
              onChange={(patch) => change(row.reviewId, patch)}
              onRemove={() => remove(row.reviewId)}
            />
          ))}
        </ol>
        {added > 0 ? (
          <p className="ai-review-warning" role="status">
            {t('aiReview.partlyAdded', { count: added })}
          </p>
        ) : null}
        {unsorted > 0 ? (
          <p className="ai-review-unsorted">{t('aiReview.unsortedHint', { count: unsorted })}</p>
        ) : null}
        <div className="dialog-actions">
          <button type="button" disabled={busy} onClick={close}>
            {t('common.cancel')}
          </button>
          <button
            type="button"
            className="primary-button"
            disabled={!canConfirm}
            onClick={() => void confirm()}
          >
            {busy ? t('common.adding') : t('aiReview.addCount', { count: kept.length })}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
