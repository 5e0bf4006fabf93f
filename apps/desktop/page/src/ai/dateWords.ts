// The cheap check that a text may name a date or a time at all.
import { DIGIT, isAscii, SEPARATORS } from './wordIndex';

// Every word without which no date row, fallback or clock time of the grammar can match.
const DATE_WORDS = new Set([
  'sunday',
  'monday',
  'tuesday',
  'wednesday',
  'thursday',
  'friday',
  'saturday',
  'january',
  'february',
  'march',
  'april',
  'may',
  'june',
  'july',
  'august',
  'september',
  'october',
  'november',
  'december',
  'tomorrow',
  'tomorow',
  'tommorow',
  'tommorrow',
  'today',
  'tonight',
  'morning',
  'afternoon',
  'evening',
  'midnight',
  'noon',
  'dinner',
  'lunch',
  'work',
  'month',
  'day',
  'days',
  'week',
  'weeks',
  'minute',
  'minutes',
  'min',
  'mins',
  'hour',
  'hours',
  'hr',
  'hrs',
  'shortly',
  'away',
  'bit',
  'moment',
  'sec',
  'second',
]);

/** False only when a text surely names no date and no clock time; any text beyond ASCII may. */
export function mayNameDate(text: string): boolean {
  if (!isAscii(text)) return true;
  const lower = text.toLowerCase();
  return (
    DIGIT.test(lower) ||
    lower.includes('weekend') ||
    lower.split(SEPARATORS).some((word) => DATE_WORDS.has(word))
  );
}
