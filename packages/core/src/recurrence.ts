import type { AnchorName, RecurrenceFrequency, RecurrenceRule } from './types';
import { anchorDay, anchorDayOf, positiveInterval } from './dates';
import { isPlainObject, textOf } from './text';

const FREQUENCIES: readonly string[] = ['daily', 'weekly', 'monthly'];
export const ANCHOR_NAMES: readonly AnchorName[] = [
  'due',
  'reminderAt',
  'scheduledStart',
  'scheduledEnd',
];

export type RecurrenceDates = Partial<Record<AnchorName, unknown>>;

export function isRecurrenceRule(value: unknown): value is RecurrenceRule {
  return isPlainObject(value) && FREQUENCIES.includes(textOf(value.frequency).toLowerCase());
}

/** A clean copy of a rule; monthly rules get the day-of-month anchors of the known dates. */
export function normalizeRecurrence(
  rule: unknown,
  dates: RecurrenceDates = {},
): RecurrenceRule | null {
  if (!isRecurrenceRule(rule)) return null;
  const copy: Record<string, unknown> = {
    ...rule,
    frequency: textOf(rule.frequency).toLowerCase(),
    interval: positiveInterval(rule.interval),
  };
  delete copy.anchors;
  if (copy.frequency === 'monthly') {
    const own = isPlainObject(rule.anchors) ? rule.anchors : {};
    const anchors: Partial<Record<AnchorName, number>> = {};
    for (const name of ANCHOR_NAMES) {
      const day = anchorDay(own[name]) || anchorDayOf(dates[name], name === 'due');
      if (day) anchors[name] = day;
    }
    if (Object.keys(anchors).length > 0) copy.anchors = anchors;
  }
  return copy as RecurrenceRule;
}

function integerOf(value: unknown): number | null {
  const n = Number.parseInt(textOf(value), 10);
  return Number.isNaN(n) ? null : n;
}

export function recurrenceFromInput(value: unknown, interval: unknown = 1): RecurrenceRule | null {
  if (value === null || value === undefined || value === '') return null;
  if (isPlainObject(value)) {
    const frequency = textOf(value.frequency).toLowerCase();
    if (!FREQUENCIES.includes(frequency)) return null;
    const n = integerOf(value.interval) ?? integerOf(interval) ?? 1;
    return {
      ...value,
      frequency: frequency as RecurrenceFrequency,
      interval: Math.max(1, n),
    };
  }
  if (typeof value === 'string') {
    const frequency = value.trim().toLowerCase();
    if (!FREQUENCIES.includes(frequency)) return null;
    return {
      frequency: frequency as RecurrenceFrequency,
      interval: Math.max(1, integerOf(interval) ?? 1),
    };
  }
  return null;
}

const LABELS: Record<RecurrenceFrequency, [string, string]> = {
  daily: ['Daily', 'days'],
  weekly: ['Weekly', 'weeks'],
  monthly: ['Monthly', 'months'],
};

export function recurrenceLabel(rule: unknown): string {
  if (!isRecurrenceRule(rule)) return 'Repeating';
  const [single, unit] = LABELS[textOf(rule.frequency).toLowerCase() as RecurrenceFrequency];
  const interval = positiveInterval(rule.interval);
  return interval === 1 ? single : `Every ${interval} ${unit}`;
}
