// The page's reading of an `ai_classify_tasks` answer.
import { isPlainObject, textOf } from '@quillmark/core';
import { translate } from '../texts';
import { cleanTaskLine } from './lineCleaning';

export type AiQuadrant = 1 | 2 | 3 | 4;

export interface ClassifiedItem {
  title: string;
  quadrant: AiQuadrant;
  confidence: number;
  reason: string;
  sourceId?: number;
  sourceText?: string;
}

export interface ClassificationResult {
  provider: string;
  label: string;
  model: string;
  items: ClassifiedItem[];
}

const QUADRANT_NAMES: Record<string, AiQuadrant> = {
  q1: 1,
  'do first': 1,
  'urgent important': 1,
  'urgent & important': 1,
  q2: 2,
  schedule: 2,
  'not urgent important': 2,
  'not urgent & important': 2,
  q3: 3,
  delegate: 3,
  'urgent not important': 3,
  'urgent & not important': 3,
  q4: 4,
  eliminate: 4,
  'not urgent not important': 4,
  'not urgent & not important': 4,
};

/** A quadrant from a number 1 to 4 or one of its names; null for anything else. */
export function aiQuadrantFromValue(value: unknown): AiQuadrant | null {
  if (typeof value === 'number') {
    return Number.isInteger(value) && value >= 1 && value <= 4 ? (value as AiQuadrant) : null;
  }
  if (typeof value !== 'string') return null;
  return QUADRANT_NAMES[value.trim().toLowerCase()] ?? null;
}

function normalizeItem(value: unknown): ClassifiedItem | null {
  if (!isPlainObject(value)) return null;
  const title = cleanTaskLine(textOf(value.title)).trim();
  const quadrant = aiQuadrantFromValue(value.quadrant);
  if (title === '' || quadrant === null) return null;
  const confidence =
    typeof value.confidence === 'number' && Number.isFinite(value.confidence)
      ? Math.min(1, Math.max(0, value.confidence))
      : 0.7;
  const reason = textOf(value.reason).trim() || translate('aiFlow.cloudReason');
  const item: ClassifiedItem = { title, quadrant, confidence, reason };
  const sourceId = value.sourceId ?? value.source_id;
  if (typeof sourceId === 'number' && Number.isInteger(sourceId) && sourceId > 0) {
    item.sourceId = sourceId;
  }
  const sourceText = textOf(value.sourceText ?? value.source_text).trim();
  if (sourceText !== '') item.sourceText = sourceText;
  return item;
}

/** Every answer becomes a result; unusable items are dropped. */
export function normalizeClassificationResult(answer: unknown): ClassificationResult {
  const record = isPlainObject(answer) ? answer : {};
  const provider = textOf(record.provider);
  const items = (Array.isArray(record.items) ? record.items : [])
    .map(normalizeItem)
    .filter((item): item is ClassifiedItem => item !== null);
  return {
    provider,
    label: textOf(record.label) || provider || translate('ai.providerLabel'),
    model: textOf(record.model),
    items,
  };
}
