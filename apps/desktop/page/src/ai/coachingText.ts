// The one-paragraph status that tells the user what a sort did.
import { translate } from '../texts';
import { QUADRANTS, quadrantMeta } from '../views/quadrantMeta';
import type { ClassificationMerge } from './aiDraft';

interface CoachedItem {
  quadrant: number | null;
  due?: string | null;
}

type MergeCounts = Pick<ClassificationMerge, 'unsortedCount' | 'rejectedCount'>;

/** The status paragraph of a sort: counts, balance, notes and one hint. */
export function coachingText(
  label: string,
  items: readonly CoachedItem[],
  merge: MergeCounts,
  action: string,
): string {
  const word = action.trim() || translate('aiCoaching.added');
  const count = items.length;
  const balance = QUADRANTS.map((quadrant) =>
    translate('aiCoaching.balanceItem', {
      action: quadrantMeta[quadrant].action,
      count: items.filter((item) => item.quadrant === quadrant).length,
    }),
  ).join(', ');
  const dated = items.filter((item) => typeof item.due === 'string' && item.due !== '').length;
  const notes: string[] = [];
  if (dated > 0) notes.push(translate('aiCoaching.dates', { count: dated }));
  if (merge.unsortedCount > 0) {
    notes.push(translate('aiCoaching.unsorted', { count: merge.unsortedCount }));
  }
  if (merge.rejectedCount > 0) {
    notes.push(translate('aiCoaching.rejected', { count: merge.rejectedCount }));
  }
  const hint =
    merge.unsortedCount > 0
      ? 'aiCoaching.hintUnsorted'
      : merge.rejectedCount > 0
        ? 'aiCoaching.hintRejected'
        : dated > 0
          ? 'aiCoaching.hintDated'
          : 'aiCoaching.hintBalance';
  return [
    translate('aiCoaching.summary', { action: word, count, label }),
    translate('aiCoaching.balance', { balance }),
    ...(notes.length > 0 ? [`${notes.join('; ')}.`] : []),
    translate(hint),
  ].join(' ');
}

const REVIEW_WORDS = /failed|not sorted|incomplete|invalid/iu;

/** A status that forces the review dialog, even with review switched off. */
export function needsReviewStatus(status: unknown): boolean {
  return typeof status === 'string' && REVIEW_WORDS.test(status);
}
