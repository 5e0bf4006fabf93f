// The cheap check that a text may name a date or a time at all.
import { DIGIT, isAscii, SEPARATORS, type WordIndex } from './wordIndex';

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

// Every other word some date, time or correction pattern reads (with one letter of "a.m.").
const GRAMMAR_WORDS = new Set([
  ...DATE_WORDS,
  ...['jan', 'feb', 'mar', 'apr', 'jun', 'jul', 'aug', 'sep', 'sept', 'oct', 'nov', 'dec'],
  ...['st', 'nd', 'rd', 'th', 's', 'this', 'next', 'last', 'past', 'since', 'the', 'end', 'of'],
  ...['by', 'before', 'after', 'until', 'early', 'mid', 'late', 'at', 'around', 'from', 'due'],
  ...['in', 'within', 'a', 'an', 'one', 'two', 'three', 'four', 'five', 'six', 'seven'],
  ...['couple', 'few', 'half', 'right', 'later', 'call', 'night', 'weekend', 'am', 'pm', 'p', 'm'],
  ...['no', 'wait', 'actually', 'make', 'that', 'i', 'mean', 'scratch', 'pardon'],
  ...['remind', 'reminder', 'notify', 'notification', 'alert', 'alarm'],
]);

function holdsAny(words: Iterable<string>, list: ReadonlySet<string>): boolean {
  for (const word of words) if (list.has(word)) return true;
  return false;
}

const holdsDateWord = (words: Iterable<string>): boolean => holdsAny(words, DATE_WORDS);

/** False only when an indexed text surely names no date and no clock time. */
export function indexNamesDate(index: WordIndex): boolean {
  return index.digits || index.lower.includes('weekend') || holdsDateWord(index.words);
}

/** False only when a text surely names no date and no clock time; any text beyond ASCII may. */
export function mayNameDate(text: string): boolean {
  if (!isAscii(text)) return true;
  const lower = text.toLowerCase();
  return DIGIT.test(lower) || lower.includes('weekend') || holdsDateWord(lower.split(SEPARATORS));
}

/**
 * Whether a word (without spaces) leaves the date read from a text unchanged when it is added at
 * either end after a space: it holds nothing any pattern of the grammar reads.
 */
export function isNeutralWord(word: string): boolean {
  if (!isAscii(word)) return false;
  const lower = word.toLowerCase();
  return (
    !DIGIT.test(lower) &&
    !lower.includes('weekend') &&
    !holdsAny(lower.split(SEPARATORS), GRAMMAR_WORDS)
  );
}
