// The cheap check that a text may name a date or a time at all.
import { WEEKDAYS } from './dateMentions';
import type { WordIndex } from './wordIndex';

export const FULL_MONTHS = [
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
];

// Every word without which no date row, fallback or clock time of the grammar can match.
const DATE_WORDS = new Set([
  ...WEEKDAYS,
  ...FULL_MONTHS,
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

/**
 * What a word (without spaces, given by its index) is to the grammar: "date" when it may name a
 * date or a time (any word beyond ASCII may); "neutral" when nothing in it is read by any pattern,
 * so adding it at either end of a text after a space leaves the date read from that text
 * unchanged; else "grammar".
 */
export function wordRole(word: WordIndex | null): 'date' | 'grammar' | 'neutral' {
  if (word === null || indexNamesDate(word)) return 'date';
  return holdsAny(word.words, GRAMMAR_WORDS) ? 'grammar' : 'neutral';
}
