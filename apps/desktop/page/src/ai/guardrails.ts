// Three fixed corrections of the quadrant a cloud or hosted model chose.
import { localDate } from '@quillmark/core';
import { addDays } from './calendar';
import type { DateFields } from './dateFields';
import { patternRules } from './guardrailRules';
import { joinedLower } from './wordIndex';
import { phraseTest } from './wordPatterns';

export const URGENT_WINDOW_DAYS = 3;
const FALLBACK_REASON = 'AI classification.';
const LIFE_DUTY_REASON =
  ' Guardrail: health, money, and family duties are important even when the action looks like a chore.';

const holdsLifeDuty = phraseTest([
  'medication',
  'medicine',
  'prescription',
  'inhaler',
  'first aid',
  'first-aid',
  'pill',
  'pills',
  'tablet',
  'tablets',
  'vaccination',
  'blood test',
  'physiotherapist',
  'asthma',
  'bank',
  'statement',
  'insurance',
  'tax',
  'taxes',
  'vat',
  'invoice',
  'bill',
  'bills',
  'payment',
  'premium',
  'pension',
  'expense claim',
  'refund',
  'deposit',
  'mom',
  'mum',
  'mother',
  'dad',
  'father',
  'grandpa',
  'grandma',
  'grandfather',
  'grandmother',
  'daughter',
  'son',
  'wife',
  'husband',
  'partner',
  'anne',
  'baba',
]);

export interface GuardedItem {
  title?: unknown;
  quadrant?: unknown;
  confidence?: unknown;
  reason?: unknown;
}

export interface GuardrailOutcome {
  quadrant: unknown;
  confidence: unknown;
  reason: string;
}

const reasonOf = (item: GuardedItem): string =>
  typeof item.reason === 'string' && item.reason !== '' ? item.reason : FALLBACK_REASON;

/** The item's quadrant, confidence and reason after the pattern rules, life duties and urgent window. */
export function applyGuardrails<T extends GuardedItem>(
  item: T,
  segmentTitle: string,
  dateFields: DateFields,
  now: Date = new Date(),
): T & GuardrailOutcome {
  return { ...item, ...guardrailOutcome(item, segmentTitle, dateFields, now) };
}

/** The quadrant, confidence and reason alone that the guardrails give an item. */
export function guardrailOutcome(
  item: GuardedItem,
  segmentTitle: string,
  dateFields: DateFields,
  now: Date = new Date(),
): GuardrailOutcome {
  const text = joinedLower(segmentTitle, typeof item.title === 'string' ? item.title : '');
  let quadrant = item.quadrant;
  let confidence = item.confidence;
  let reason = typeof item.reason === 'string' ? item.reason : '';

  const rule = patternRules.find((candidate) => candidate.holds(text));
  if (rule && rule.quadrant !== quadrant) {
    const own = typeof confidence === 'number' && Number.isFinite(confidence) ? confidence : 0;
    confidence = Math.max(own, rule.confidence);
    reason = `${reasonOf({ reason })} ${rule.reason}`.trim();
    quadrant = rule.quadrant;
  }

  if ((quadrant === 3 || quadrant === 4) && holdsLifeDuty(text)) {
    quadrant = quadrant === 3 ? 1 : 2;
    reason = reasonOf({ reason }) + LIFE_DUTY_REASON;
  }

  const due = dateFields.due ?? '';
  // Today is worked out only for an urgent item with a due date.
  const today = quadrant === 1 && due !== '' ? localDate(now) : '';
  if (today !== '' && due > addDays(today, URGENT_WINDOW_DAYS)) {
    quadrant = 2;
    reason =
      reasonOf({ reason }) +
      ` Guardrail: due ${due} is beyond the ${URGENT_WINDOW_DAYS}-day urgent window, so this is important but not urgent.`;
  }
  return { quadrant, confidence, reason };
}
