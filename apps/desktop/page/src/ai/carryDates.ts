// Lets a date said once apply to the tasks that follow it in the same sentence.
import type { DateFields } from './dateFields';
import { clockTime } from './clockTime';
import { roleOfWord } from './dateWords';
import { dueOf, extractDue } from './extractDue';
import { wordEnds } from './wordEnds';
import { phraseTest } from './wordPatterns';

interface CarriedDate {
  due: string;
  time: string;
  /** Whether the date leads its segment; worked out only when asked. */
  leads: () => boolean;
}

const ALWAYS = (): boolean => true;

// Whether the date leads a segment, read at most once and only when asked.
function leadsOnce(span: string, now: Date): () => boolean {
  let leads: boolean | undefined;
  return () => (leads ??= dateLeads(span, now));
}

const SENTENCE_BREAK = /[.!?\n;]/u;
const LAST_BREAK = /[.!?\n;](?=[^.!?\n;]*$)/u;
const JOINING_GAPS = new Set(['and', '&', 'and then', '& then']);
const hasOwnTimeWord = phraseTest([
  'morning',
  'afternoon',
  'evening',
  'night',
  'tonight',
  'noon',
  'midnight',
  'after work',
  'lunch',
  'dinner',
  'breakfast',
]);

/** Whether the date of a segment is said at its start ("Tomorrow call mom", not "call mom tomorrow"). */
export function dateLeads(segment: string, now: Date = new Date()): boolean {
  const due = dueOf(segment, now);
  if (!due) return false;
  const words = wordEnds(segment.trim());
  const role = (word: string | undefined) => (word === undefined ? undefined : roleOfWord(word));
  // The first date word from the start.
  let first = -1;
  for (
    let i = 0, r = role(words.fromStart(0));
    r !== undefined;
    i += 1, r = role(words.fromStart(i))
  ) {
    if (r === 'date') {
      first = i;
      break;
    }
  }
  // Whether one of the last k words names a date, looking back only as far as asked.
  let lastFromEnd = Infinity;
  let lookedBack = 0;
  const dateInLast = (k: number) => {
    while (lastFromEnd === Infinity && lookedBack < k) {
      lookedBack += 1;
      if (role(words.fromEnd(lookedBack)) === 'date') lastFromEnd = lookedBack;
    }
    return k >= lastFromEnd;
  };
  // Whether the first (last) k words read the date. A run without a date word reads none; a run
  // that starts with a neutral word, or ends with a neutral or lead-in one, reads what the run
  // one shorter read (looked at just before).
  const endsNothing = (r: string | undefined) => r === 'neutral' || r === 'lead-in';
  const headReads = (k: number) =>
    k > first && !endsNothing(role(words.fromStart(k - 1))) && dueOf(words.head(k), now) === due;
  const tailReads = (k: number) =>
    dateInLast(k) && role(words.fromEnd(k)) !== 'neutral' && dueOf(words.tail(k), now) === due;
  // It leads when the shortest leading run that reads the date is shorter than every trailing
  // run that reads it (and than the whole segment).
  for (let k = 1; words.fromStart(k) !== undefined; k += 1) {
    if (headReads(k)) return !tailReads(k);
    if (tailReads(k)) return false;
  }
  return false;
}

function hasOwnTime(span: string): boolean {
  return clockTime(span.toLowerCase()) !== null || hasOwnTimeWord(span);
}

function applyCarried(fields: DateFields, carried: CarriedDate, span: string): DateFields {
  const applied: DateFields = { ...fields, due: carried.due };
  if (carried.time !== '' && !hasOwnTime(span)) applied.dueTime = carried.time;
  return applied;
}

/** The date fields of each segment after carrying dates over from the segments before it. */
export function carryDates(
  fields: readonly DateFields[],
  spans: readonly string[],
  capture: string,
  now: Date = new Date(),
): DateFields[] {
  if (!capture) return [...fields];
  const result: DateFields[] = [];
  let carried: CarriedDate | null = null;
  let previousEnd: number | null = 0;
  let searchFrom = 0;
  spans.forEach((span, index) => {
    const own = fields[index] ?? {};
    const position = span === '' ? -1 : capture.indexOf(span, searchFrom);
    if (position < 0) {
      result.push(own);
      carried = null;
      previousEnd = null;
      return;
    }
    searchFrom = position + span.length;
    const gap = previousEnd === null ? '' : capture.slice(previousEnd, position);
    const joined = index > 0 && previousEnd !== null && !SENTENCE_BREAK.test(gap);
    const lead = !joined && previousEnd !== null ? gap.slice(gap.search(LAST_BREAK) + 1) : '';
    previousEnd = position + span.length;

    if (own.due) {
      carried = { due: own.due, time: own.dueTime ?? '', leads: leadsOnce(span, now) };
      result.push(own);
      return;
    }
    if (!joined) {
      const read = lead.trim() === '' ? {} : extractDue(lead, now);
      carried = read.due ? { due: read.due, time: read.dueTime ?? '', leads: ALWAYS } : null;
      result.push(carried ? applyCarried(own, carried, span) : own);
      return;
    }
    const trimmedGap = gap.trim().toLowerCase();
    // The plain checks of the gap first; whether the date leads is the costly one.
    const takes =
      carried !== null &&
      (JOINING_GAPS.has(trimmedGap.replace(/\s+/gu, ' ')) ||
        (trimmedGap === '' && /^(?:and|&)\s/iu.test(span)) ||
        carried.leads());
    if (takes && carried) result.push(applyCarried(own, carried, span));
    else {
      carried = null;
      result.push(own);
    }
  });
  return result;
}
