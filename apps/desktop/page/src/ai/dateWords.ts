// The cheap check that a text may name a date or a time at all.
import { WEEKDAYS } from './dateMentions';
import { buildIndex, type WordIndex } from './wordIndex';
import { holdsListed, wordList } from './wordLists';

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

const DATE_WORD_LIST = wordList([...DATE_WORDS]);

/** False only when an indexed text surely names no date and no clock time. */
export function indexNamesDate(index: WordIndex): boolean {
  return index.digits || index.lower.includes('weekend') || holdsListed(index, DATE_WORD_LIST);
}

// The words of the grammar that no pattern read for a due date ends with: they only come
// before a date, a number or another word of a phrase ("the 10th", "in a bit", "no wait").
const LEAD_IN_WORDS = new Set([
  ...['the', 'of', 'end', 'by', 'before', 'after', 'until', 'early', 'mid', 'late', 'at'],
  ...['around', 'from', 'due', 'in', 'within', 'a', 'an', 'one', 'two', 'three', 'four'],
  ...['five', 'six', 'seven', 'couple', 'few', 'half', 'right', 'later', 'no', 'make', 'i'],
  ...['scratch', 'this', 'next', 'last', 'past', 'since', 'st', 'nd', 'rd', 'th', 's'],
  ...['remind', 'reminder', 'notify', 'notification', 'alert', 'alarm'],
]);

/**
 * What a word (without spaces, given by its index) is to the due-date grammar:
 * - "date" when it may name a date or a time (any word beyond ASCII may);
 * - "neutral" when no pattern reads anything in it, so adding it at either end of a text after a
 *   space leaves the due date read from that text unchanged;
 * - "lead-in" when it holds only words no pattern ends with, so adding it at the end of a text
 *   after a space leaves the due date unchanged;
 * - else "grammar".
 */
export function wordRole(word: WordIndex | null): 'date' | 'lead-in' | 'grammar' | 'neutral' {
  if (word === null || indexNamesDate(word)) return 'date';
  let role: 'lead-in' | 'grammar' | 'neutral' = 'neutral';
  for (const token of word.words) {
    if (!GRAMMAR_WORDS.has(token)) continue;
    if (!LEAD_IN_WORDS.has(token)) return 'grammar';
    role = 'lead-in';
  }
  return role;
}

export type WordRole = ReturnType<typeof wordRole>;

// The roles of words met before: captures use few distinct words, most of them many times.
const roles = new Map<string, WordRole>();
const ROLES_KEPT = 4096;

/** The role of one word (a text without spaces). */
export function roleOfWord(word: string): WordRole {
  let role = roles.get(word);
  if (role === undefined) {
    role = wordRole(buildIndex(word));
    if (roles.size >= ROLES_KEPT) roles.clear();
    roles.set(word, role);
  }
  return role;
}
