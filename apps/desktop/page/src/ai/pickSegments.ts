// The list of segments that a model's answer is matched against.
import { textOf } from '@quillmark/core';
import { captureCoverageTest } from './captureCoverage';

export interface SegmentSource {
  segments?: unknown;
  items?: unknown;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null;

/** The items' source texts when every item has one from the capture; else empty. */
export function itemSourceTexts(items: unknown, capture: string): string[] {
  if (!Array.isArray(items) || items.length === 0) return [];
  const covered = captureCoverageTest(capture);
  const texts: string[] = [];
  for (const item of items) {
    if (!isRecord(item)) return [];
    const text = textOf(item.sourceText ?? item.source_text).trim();
    if (text === '' || !covered(text)) return [];
    texts.push(text);
  }
  return texts;
}

/** The answer's own segments, else the items' source texts, else the page's candidates. */
export function pickSegments(
  candidates: string[],
  result: SegmentSource | null,
  capture: string,
): string[] {
  if (Array.isArray(result?.segments) && result.segments.length > 0) {
    return result.segments.map((segment) => textOf(segment));
  }
  const sources = itemSourceTexts(result?.items, capture);
  return sources.length > 0 ? sources : candidates;
}
