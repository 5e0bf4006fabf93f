// Reads the due date, due time and reminder that one English task text asks for.
import { foldText } from '@quillmark/core';
import { dateKey, localInstant, partsOf, todayKey } from './calendar';
import { clockTime } from './clockTime';
import type { DateFields } from './dateFields';
import { dateMentions, pickDateMention, type DateMention } from './dateMentions';
import { FULL_MONTHS, indexNamesDate } from './dateWords';
import { wordIndex } from './wordIndex';
import { mayHoldListed, wordList } from './wordLists';
import { phraseTest, WORD_START } from './wordPatterns';

const PAST_MONTH = new RegExp(
  `${WORD_START}(since|last)(\\s+)(?:${FULL_MONTHS.join('|')})(?![\\p{L}\\p{N}_])`,
  'gu',
);
const MONTH_NAME = new RegExp(
  `${WORD_START}(?:(?<=(?:${WORD_START}(?:in|by|until|before|early|mid|late|end of)) )may|${FULL_MONTHS.filter((m) => m !== 'may').join('|')})(?![\\p{L}\\p{N}_])`,
  'u',
);
const PAST_WORDS = wordList(['since', 'last']);
const MONTHS = wordList(FULL_MONTHS);
const holdsTodayFallback = phraseTest(['after work', 'before lunch', 'by lunch']);
const holdsNextMonth = phraseTest(['next month']);
const holdsNextWeek = phraseTest(['next week']);
const holdsReminder = phraseTest([
  'remind',
  'reminder',
  'notify',
  'notification',
  'alert',
  'alarm',
]);
const NEAR_OTHER_DATE = 16;

// Fallback times of the day words, the first that the text holds.
const DAY_WORD_TIMES: readonly [(text: string) => boolean, string][] = [
  [phraseTest(['before midnight', 'midnight tonight']), '23:59'],
  [phraseTest(['morning']), '09:00'],
  [phraseTest(['afternoon']), '15:00'],
  [phraseTest(['lunch']), '12:00'],
  [phraseTest(['dinner', 'after work']), '18:00'],
  [phraseTest(['tonight', 'evening', 'night']), '20:00'],
];

// The 1st of the month a text names ("in January", "next month"); empty when it names none.
function monthMention(folded: string, today: string): string {
  const words = wordIndex(folded);
  const saysPast = mayHoldListed(words, PAST_WORDS) && mayHoldListed(words, MONTHS);
  const text = saysPast ? folded.replace(PAST_MONTH, '$1$2') : folded;
  const now = partsOf(today);
  if (holdsNextMonth(text)) {
    return now.month === 12 ? dateKey(now.year + 1, 1, 1) : dateKey(now.year, now.month + 1, 1);
  }
  const match = mayHoldListed(words, MONTHS) ? MONTH_NAME.exec(text) : null;
  if (!match) return '';
  const month = FULL_MONTHS.indexOf(match[0]) + 1;
  return dateKey(month >= now.month ? now.year : now.year + 1, month, 1);
}

// The clock time, unless it stands right after another date than the chosen one.
function dueClock(
  lower: string,
  chosen: DateMention | null,
  mentions: readonly DateMention[],
): string {
  const clock = clockTime(lower);
  if (!clock) return '';
  const belongsElsewhere =
    chosen !== null &&
    mentions.some(
      (mention) =>
        mention.due !== chosen.due &&
        mention.index <= clock.index &&
        mention.index >= clock.index - NEAR_OTHER_DATE,
    );
  return belongsElsewhere ? '' : clock.time;
}

interface DueReading {
  due: string;
  /** The clock time of the text, once read. */
  clock: string | null;
  chosen: DateMention | null;
  mentions: readonly DateMention[];
  lower: string;
}

// The readings of one piece of work that reads the same texts more than once; null outside it.
let kept: {
  at: number;
  /** Today's key at that moment. */
  today: string;
  readings: Map<string, DueReading | null>;
  instants: Map<string, string>;
  lastInstant: readonly [string, string, string] | null;
} | null = null;

// The instant of a local date and time, worked out once while readings are kept.
function keptInstant(due: string, time: string): string {
  if (kept === null) return localInstant(due, time);
  // The one asked for last first (a capture names the same date and time again and again).
  const last = kept.lastInstant;
  if (last !== null && last[0] === due && last[1] === time) return last[2];
  const key = `${due}T${time}`;
  let instant = kept.instants.get(key);
  if (instant === undefined) {
    instant = localInstant(due, time);
    kept.instants.set(key, instant);
  }
  kept.lastInstant = [due, time, instant];
  return instant;
}

/** Runs `work`, reading each text at most once while it runs (texts read again take the first reading). */
export function withReadingsKept<T>(work: () => T): T {
  if (kept !== null) return work();
  kept = { at: NaN, today: '', readings: new Map(), instants: new Map(), lastInstant: null };
  try {
    return work();
  } finally {
    kept = null;
  }
}

// The due date of a text, with what was read on the way; null when it names no date.
function readDue(text: unknown, now: Date): DueReading | null {
  if (kept === null || typeof text !== 'string') return readAfresh(text, now);
  const at = now.getTime();
  if (at !== kept.at) {
    kept = { ...kept, at, today: todayKey(now), readings: new Map() };
  }
  const known = kept.readings.get(text);
  if (known !== undefined) return known;
  const reading = readAfresh(text, now, kept.today);
  kept.readings.set(text, reading);
  return reading;
}

function readAfresh(text: unknown, now: Date, today = todayKey(now)): DueReading | null {
  const source = typeof text === 'string' ? text : '';
  const words = wordIndex(source);
  if (today === '' || (words !== null && !indexNamesDate(words))) return null;
  // Folding leaves an ASCII text (the one kind with an index) as its lower case.
  const lower = words?.lower ?? source.toLowerCase();
  const folded = words === null ? foldText(source) : lower;
  const mentions = dateMentions(folded, now, today);
  const chosen = pickDateMention(mentions, folded);
  const reading: DueReading = { due: chosen?.due ?? '', clock: null, chosen, mentions, lower };
  if (reading.due === '' && holdsTodayFallback(folded)) reading.due = today;
  if (reading.due === '') reading.due = monthMention(folded, today);
  if (reading.due === '') {
    reading.clock = dueClock(lower, chosen, mentions);
    if (reading.clock !== '' && !holdsNextWeek(folded)) reading.due = today;
  }
  return reading.due === '' ? null : reading;
}

/** The due date alone of one task text read at the moment `now`; empty when it names none. */
export function dueOf(text: string, now: Date = new Date()): string {
  return readDue(text, now)?.due ?? '';
}

/** The date fields of one task text read at the moment `now`; empty when it names no date. */
export function extractDue(text: string, now: Date = new Date()): DateFields {
  const reading = readDue(text, now);
  if (reading === null) return {};
  const { due, chosen, mentions, lower } = reading;
  const clock = (reading.clock ??= dueClock(lower, chosen, mentions));
  let dueTime = clock || chosen?.time || '';
  if (dueTime === '') dueTime = DAY_WORD_TIMES.find(([holds]) => holds(lower))?.[1] ?? '';
  const fields: DateFields = { due };
  if (dueTime === '') return fields;
  fields.dueTime = dueTime;
  const reminderAt = holdsReminder(lower) ? keptInstant(due, dueTime) : '';
  if (reminderAt !== '') {
    fields.reminderEnabled = true;
    fields.reminderAt = reminderAt;
  }
  return fields;
}
