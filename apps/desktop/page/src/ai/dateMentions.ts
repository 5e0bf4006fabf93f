// The dates a task text mentions, and the choice of one of them.
import { addDays, clockText, dateKey, lastDayOfMonth, partsOf, weekdayOf } from './calendar';
import { wordIndex, type WordIndex } from './wordIndex';
import { allOf, mayHoldEvery, mayHoldListed, wordList } from './wordLists';
import { allMatches, phraseTest, WORD_END, WORD_START } from './wordPatterns';

export interface DateMention {
  due: string;
  index: number;
  /** The date names an occasion ("Friday's meeting"), not a deadline. */
  occasion: boolean;
  time: string;
}

export const MONTH_PATTERN =
  'jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?';
// Every word the month pattern matches.
const MONTH_WORDS = wordList([
  ...['jan', 'january', 'feb', 'february', 'mar', 'march', 'apr', 'april', 'may', 'jun', 'june'],
  ...['jul', 'july', 'aug', 'august', 'sep', 'sept', 'september', 'oct', 'october', 'nov'],
  ...['november', 'dec', 'december'],
]);
const MONTH_KEYS = [
  'jan',
  'feb',
  'mar',
  'apr',
  'may',
  'jun',
  'jul',
  'aug',
  'sep',
  'oct',
  'nov',
  'dec',
];
export const WEEKDAYS = [
  'sunday',
  'monday',
  'tuesday',
  'wednesday',
  'thursday',
  'friday',
  'saturday',
];

const WEEKDAY_WORDS = wordList(WEEKDAYS);

const ORDINAL = '(?:st|nd|rd|th)';
const YEAR = '(?:,?\\s*(20\\d\\d))';
const ISO_DATE = new RegExp(`${WORD_START}20\\d\\d-\\d\\d-\\d\\d${WORD_END}`, 'gu');
const MONTH_DAY = new RegExp(
  `${WORD_START}(${MONTH_PATTERN})\\.?\\s+(\\d{1,2})${ORDINAL}?${YEAR}?${WORD_END}`,
  'gu',
);
const DAY_MONTH = new RegExp(
  `${WORD_START}(\\d{1,2})${ORDINAL}?\\s+(${MONTH_PATTERN})(?:\\.?${YEAR}${WORD_END}|\\.|${WORD_END})`,
  'gu',
);
const THE_DAY = new RegExp(`${WORD_START}the\\s+(\\d{1,2})${ORDINAL}${WORD_END}`, 'gu');
const MONTH_END = new RegExp(
  `${WORD_START}(?:(?:by|before)\\s+)?(?:the\\s+)?end\\s+of\\s+(?:(?:the|this)\\s+)?month${WORD_END}`,
  'gu',
);
const WEEKDAY = new RegExp(
  `${WORD_START}(?:(this|next|last|past)\\s+)?(${WEEKDAYS.join('|')})(?![\\p{L}\\p{N}_])`,
  'gu',
);
const DAY_AFTER_TOMORROW = new RegExp(
  `${WORD_START}(?:the\\s+)?day\\s+after\\s+tomorrow${WORD_END}`,
  'gu',
);
const TOMORROW = new RegExp(
  `${WORD_START}(?:tomorrow|tomorow|tommorow|tommorrow)${WORD_END}`,
  'gu',
);
const TODAY_WORDS: readonly [string, string][] = [
  ['today', ''],
  ['tonight', '20:00'],
  ['this morning', '09:00'],
  ['this afternoon', '15:00'],
  ['this evening', '20:00'],
  ['before midnight', ''],
  ['before dinner', ''],
  ['afternoon call', ''],
  ['dinner tonight', '20:00'],
];
const TODAY_PATTERNS = TODAY_WORDS.map(
  ([phrase, time]) =>
    [
      new RegExp(`${WORD_START}${phrase}${WORD_END}`, 'gu'),
      time,
      allOf(phrase.split(' ')),
    ] as const,
);
const TOMORROW_WORDS = wordList(['tomorrow', 'tomorow', 'tommorow', 'tommorrow']);
const WEEKEND = new RegExp(`${WORD_START}(?:(next|this|last)\\s+)?weekend`, 'gu');
const OCCASION_TAIL = /^(?:\s+(?:morning|afternoon|evening|night))?['’]s/u;

const NUMBER = '(\\d+|an?|one|two|three|four|five|six|seven|couple|few)';
const NUMBER_WORDS: Record<string, number> = {
  a: 1,
  an: 1,
  one: 1,
  two: 2,
  three: 3,
  four: 4,
  five: 5,
  six: 6,
  seven: 7,
  couple: 2,
  few: 3,
};
const HALF_HOUR = new RegExp(`${WORD_START}(?:in|within)\\s+half\\s+an\\s+hour${WORD_END}`, 'u');
const IN_MINUTES = new RegExp(
  `${WORD_START}(?:in|within)\\s+(?:the\\s+next\\s+)?(?:a\\s+)?${NUMBER}\\s+(?:of\\s+)?(minutes?|mins?|hours?|hrs?)${WORD_END}`,
  'u',
);
const IN_WORDS = wordList(['in', 'within']);
const MINUTE_UNITS = wordList(['minute', 'minutes', 'min', 'mins', 'hour', 'hours', 'hr', 'hrs']);
const DAY_UNITS = wordList(['day', 'days', 'week', 'weeks']);
const holdsSoon = phraseTest([
  'shortly',
  'right away',
  'in a bit',
  'in a moment',
  'in a sec',
  'in a second',
  'later today',
]);
const IN_DAYS = new RegExp(
  `${WORD_START}(?:in|within)\\s+(?:the\\s+next\\s+)?(?:a\\s+)?${NUMBER}\\s+(?:of\\s+)?(days?|weeks?)${WORD_END}`,
  'u',
);
const holdsCorrection = phraseTest([
  'no wait',
  'actually',
  'make that',
  'i mean',
  'scratch that',
  'pardon',
]);
const FIVE_MINUTES = 5 * 60 * 1000;
const HALF_AN_HOUR = allOf(['half', 'an', 'hour']);
const THE = allOf(['the']);
const END_OF_MONTH = allOf(['end', 'of', 'month']);
const DAY_AFTER = allOf(['day', 'after', 'tomorrow']);

// A word (of a lower-cased ASCII text) that starts with a month's first three letters ("dec2026").
const MONTH_START = new RegExp(`(?<![a-z0-9_])(?:${MONTH_KEYS.join('|')})`);
const startsMonth = (words: WordIndex): boolean => MONTH_START.test(words.lower);

const numberOf = (word: string): number => NUMBER_WORDS[word] ?? Number(word);
const monthOf = (name: string): number => MONTH_KEYS.indexOf(name.slice(0, 3)) + 1;

// A month and day without a year: this year, or next year once that day has passed.
function monthDayDate(month: number, day: number, year: string | undefined, today: string): string {
  if (year !== undefined) return dateKey(Number(year), month, day);
  const now = partsOf(today);
  const passed = month < now.month || (month === now.month && day < now.day);
  return dateKey(now.year + (passed ? 1 : 0), month, day);
}

function isOccasion(folded: string, end: number): boolean {
  return OCCASION_TAIL.test(folded.slice(end, end + 24));
}

// The relative phrase of a text ("in 20 minutes", "in 2 weeks"), read only when nothing else was.
function relativeMention(
  folded: string,
  words: WordIndex | null,
  now: Date,
  today: string,
): DateMention | null {
  const index = folded.length;
  const saysIn = mayHoldListed(words, IN_WORDS);
  let minutes: number | null = null;
  if (saysIn && mayHoldEvery(words, HALF_AN_HOUR) && HALF_HOUR.test(folded)) minutes = 30;
  else if (saysIn && mayHoldListed(words, MINUTE_UNITS)) {
    const match = IN_MINUTES.exec(folded);
    if (match) minutes = numberOf(match[1]) * (match[2].startsWith('h') ? 60 : 1);
  }
  if (minutes !== null && Number.isFinite(minutes)) {
    const due = new Date(
      Math.ceil((now.getTime() + minutes * 60_000) / FIVE_MINUTES) * FIVE_MINUTES,
    );
    if (Number.isNaN(due.getTime())) return null;
    const key = dateKey(due.getFullYear(), due.getMonth() + 1, due.getDate());
    return key ? { due: key, index, occasion: false, time: clockText(due) } : null;
  }
  let days: number | null = null;
  if (holdsSoon(folded)) days = 0;
  else if (saysIn && mayHoldListed(words, DAY_UNITS)) {
    const match = IN_DAYS.exec(folded);
    if (match) days = numberOf(match[1]) * (match[2].startsWith('w') ? 7 : 1);
  }
  if (days === null || !Number.isSafeInteger(days) || days > 100_000) return null;
  return { due: addDays(today, days), index, occasion: false, time: '' };
}

/** Every date a folded task text mentions, in the order of the grammar's rows. */
export function dateMentions(folded: string, now: Date, today: string): DateMention[] {
  const mentions: DateMention[] = [];
  const add = (due: string, index: number, occasion = false, time = '') => {
    if (due !== '') mentions.push({ due, index, occasion, time });
  };
  const todayParts = partsOf(today);
  // Each row runs only when the words it needs are there (every row without an index).
  const words = wordIndex(folded);
  const digits = words?.digits ?? true;
  const rows = (pattern: RegExp, runs: boolean) => (runs ? allMatches(pattern, folded) : []);

  for (const match of rows(ISO_DATE, digits && (words === null || words.lower.includes('-')))) {
    add(match[0], match.index);
  }
  for (const match of rows(MONTH_DAY, digits && mayHoldListed(words, MONTH_WORDS))) {
    add(monthDayDate(monthOf(match[1]), Number(match[2]), match[3], today), match.index);
  }
  for (const match of rows(DAY_MONTH, digits && (words === null || startsMonth(words)))) {
    add(monthDayDate(monthOf(match[2]), Number(match[1]), match[3], today), match.index);
  }
  for (const match of rows(THE_DAY, digits && mayHoldEvery(words, THE))) {
    const day = Number(match[1]);
    let { year, month } = todayParts;
    if (day < todayParts.day) [year, month] = month === 12 ? [year + 1, 1] : [year, month + 1];
    add(dateKey(year, month, day), match.index);
  }
  for (const match of rows(MONTH_END, mayHoldEvery(words, END_OF_MONTH))) {
    add(
      dateKey(todayParts.year, todayParts.month, lastDayOfMonth(todayParts.year, todayParts.month)),
      match.index,
    );
  }
  let weekday = -1;
  const todayWeekday = () => (weekday < 0 ? (weekday = weekdayOf(today)) : weekday);
  for (const match of rows(WEEKDAY, mayHoldListed(words, WEEKDAY_WORDS))) {
    const word = match[1];
    if (word === 'last' || word === 'past') continue;
    let ahead = (WEEKDAYS.indexOf(match[2]) - todayWeekday() + 7) % 7;
    if (ahead === 0 && word === 'next') ahead = 7;
    add(addDays(today, ahead), match.index, isOccasion(folded, match.index + match[0].length));
  }
  const afterTomorrow: [number, number][] = [];
  const saysTomorrow = mayHoldListed(words, TOMORROW_WORDS);
  for (const match of rows(DAY_AFTER_TOMORROW, mayHoldEvery(words, DAY_AFTER))) {
    afterTomorrow.push([match.index, match.index + match[0].length]);
    add(addDays(today, 2), match.index, isOccasion(folded, match.index + match[0].length));
  }
  for (const match of rows(TOMORROW, saysTomorrow)) {
    if (afterTomorrow.some(([start, end]) => match.index >= start && match.index < end)) continue;
    add(addDays(today, 1), match.index, isOccasion(folded, match.index + match[0].length));
  }
  for (const [pattern, time, needs] of TODAY_PATTERNS) {
    for (const match of rows(pattern, mayHoldEvery(words, needs))) {
      add(today, match.index, isOccasion(folded, match.index + match[0].length), time);
    }
  }
  for (const match of rows(WEEKEND, words === null || words.lower.includes('weekend'))) {
    if (match[1] === 'last') continue;
    const untilSunday = (7 - todayWeekday()) % 7;
    add(addDays(today, untilSunday + (match[1] === 'next' ? 7 : 0)), match.index);
  }
  if (mentions.length === 0) {
    const relative = relativeMention(folded, words, now, today);
    if (relative) mentions.push(relative);
  }
  return mentions;
}

/** The mention a text means: the last one after a correction, else the earliest date. */
export function pickDateMention(
  mentions: readonly DateMention[],
  folded: string,
): DateMention | null {
  if (mentions.length === 0) return null;
  const deadlines = mentions.filter((mention) => !mention.occasion);
  const pool = deadlines.length > 0 ? deadlines : mentions;
  if (holdsCorrection(folded)) {
    return pool.reduce((best, mention) => (mention.index > best.index ? mention : best));
  }
  return pool.reduce((best, mention) =>
    mention.due < best.due || (mention.due === best.due && mention.index < best.index)
      ? mention
      : best,
  );
}
