// A sorted or unsorted task as the page keeps it between the answer and the adding.
import type { DateFields } from './dateFields';

export interface AiDraftItem extends DateFields {
  title: string;
  quadrant: 1 | 2 | 3 | 4 | null;
  unsorted?: boolean;
  confidence: number;
  reason: string;
  sourceId: number;
  sourceText?: string;
  originalText: string;
  provider: string;
  model: string;
}

// How adding drafts went: the drafts whose tasks were not saved (none when every one was).
export interface DraftsAdded {
  notAdded: readonly AiDraftItem[];
}

export interface ClassificationMerge {
  items: AiDraftItem[];
  unsortedCount: number;
  rejectedCount: number;
  mismatchedCount: number;
  sourceCount: number;
  providerItemCount: number;
}

/** One item of a model's answer, read loosely. */
export interface AnswerItem {
  title?: unknown;
  quadrant?: unknown;
  confidence?: unknown;
  reason?: unknown;
  sourceId?: unknown;
  source_id?: unknown;
  sourceText?: unknown;
  source_text?: unknown;
  provider?: unknown;
  model?: unknown;
}
