// Matches a model's items to the page's segments, one segment at a time.
import { textOf } from '@quillmark/core';
import type { AiDraftItem, AnswerItem, ClassificationMerge } from './aiDraft';
import { carryDates } from './carryDates';
import type { DateFields } from './dateFields';
import { extractDue, withReadingsKept } from './extractDue';
import { guardrailOutcome } from './guardrails';
import { cleanTaskLine } from './lineCleaning';
import { tidyTitle } from './tidyTitle';
import { titlesAgree } from './titlesAgree';
import { withIndexesKept } from './wordIndex';

export interface MergeOptions {
  capture?: string;
  guardrails?: boolean;
  provider?: string;
  model?: string;
  referenceDate?: Date;
}

export const MISMATCHED_REASON = 'AI returned a mismatched title for this task.';
export const NO_CLASSIFICATION_REASON = 'AI returned no usable classification for this task.';

const isItem = (value: unknown): value is AnswerItem =>
  typeof value === 'object' &&
  value !== null &&
  !Array.isArray(value) &&
  Object.keys(value).length > 0;

function sourceIdOf(item: AnswerItem): number | null {
  const id = item.sourceId ?? item.source_id;
  return typeof id === 'number' && Number.isInteger(id) && id > 0 ? id : null;
}

const QUADRANTS = [1, 2, 3, 4];
const quadrantOf = (value: unknown): AiDraftItem['quadrant'] =>
  QUADRANTS.includes(value as number) ? (value as 1 | 2 | 3 | 4) : null;
const confidenceOf = (value: unknown): number =>
  typeof value === 'number' && Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0;

/** A draft the user must place: tidy title, no quadrant, the dates its own text names. */
export function unsortedDraft(
  text: string,
  k: number,
  reason: string,
  now: Date = new Date(),
): AiDraftItem {
  return {
    title: tidyTitle(text),
    quadrant: null,
    unsorted: true,
    confidence: 0,
    reason,
    provider: '',
    model: '',
    originalText: text,
    ...extractDue(text, now),
    sourceId: k,
  };
}

// The item a segment takes: by id when any item has a usable one, else by order when counts match.
function takenItems(
  items: AnswerItem[],
  n: number,
): { taken: (AnswerItem | null)[]; rejected: number } {
  const byId: (AnswerItem | null)[] = new Array<AnswerItem | null>(n).fill(null);
  let rejected = 0;
  let filed = 0;
  for (const item of items) {
    const id = sourceIdOf(item);
    if (id !== null && id <= n && byId[id - 1] === null) {
      byId[id - 1] = item;
      filed += 1;
    } else rejected += 1;
  }
  if (filed > 0) return { taken: byId, rejected };
  if (items.length === n) return { taken: items, rejected: 0 };
  return { taken: byId, rejected };
}

/** Matches the answer's items to the segments and turns each segment into a draft. */
export function mergeClassifications(
  segments: readonly string[],
  items: unknown,
  options: MergeOptions = {},
): ClassificationMerge {
  return withReadingsKept(() => withIndexesKept(() => mergeWithReadings(segments, items, options)));
}

function mergeWithReadings(
  segments: readonly string[],
  items: unknown,
  options: MergeOptions,
): ClassificationMerge {
  const now = options.referenceDate ?? new Date();
  const rows = segments
    .map((segment) => ({ span: textOf(segment), title: cleanTaskLine(textOf(segment)) }))
    .filter((row) => row.title !== '');
  const ownDates: DateFields[] = rows.map((row) => extractDue(row.title, now));
  const dates = carryDates(
    ownDates,
    rows.map((row) => row.span),
    options.capture ?? '',
    now,
  );
  const received = Array.isArray(items) ? items : [];
  const usable = received.filter(isItem);
  const { taken, rejected } = takenItems(usable, rows.length);

  let unsortedCount = 0;
  let mismatchedCount = 0;
  const drafts = rows.map((row, index): AiDraftItem => {
    const k = index + 1;
    const item = taken[index];
    const accepted =
      item !== null &&
      (cleanTaskLine(textOf(item.sourceText ?? item.source_text)) === row.title ||
        titlesAgree(textOf(item.title), row.title));
    if (!item || !accepted) {
      unsortedCount += 1;
      if (item) mismatchedCount += 1;
      return unsortedDraft(row.title, k, item ? MISMATCHED_REASON : NO_CLASSIFICATION_REASON, now);
    }
    const guarded =
      options.guardrails === false ? item : guardrailOutcome(item, row.title, dates[index], now);
    const sourceText = textOf(item.sourceText ?? item.source_text).trim();
    // Fields set one by one in the order of the draft's keys (a spread in the middle is slow).
    const draft: AiDraftItem = {
      title: textOf(item.title),
      quadrant: quadrantOf(guarded.quadrant),
      unsorted: false,
      confidence: confidenceOf(guarded.confidence),
      reason: textOf(guarded.reason),
    } as AiDraftItem;
    if (sourceText !== '') draft.sourceText = sourceText;
    Object.assign(draft, dates[index]);
    draft.sourceId = k;
    draft.originalText = row.title;
    draft.provider = textOf(item.provider) || options.provider || '';
    draft.model = textOf(item.model) || options.model || '';
    return draft;
  });
  return {
    items: drafts,
    unsortedCount,
    rejectedCount: rejected,
    mismatchedCount,
    sourceCount: rows.length,
    providerItemCount: received.length,
  };
}
