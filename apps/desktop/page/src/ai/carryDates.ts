// Lets a date said once apply to the tasks that follow it in the same sentence.
import type { DateFields } from './dateFields';
import { clockTime } from './clockTime';
import { isNeutralWord, mayNameDate } from './dateWords';
import { dueOf, extractDue } from './extractDue';
import { phraseTest } from './wordPatterns';

interface CarriedDate {
  due: string;
  time: string;
  leads: boolean;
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
  const words = segment.trim().split(/\s+/u);
  const readsDue = (part: string[]) => dueOf(part.join(' '), now) === due;
  // A run of words without any date word reads no date, so only runs that hold one need a look;
  // and a run that ends (or starts) with a neutral word reads what the run without it reads.
  const named = words.map(mayNameDate);
  const neutral = words.map(isNeutralWord);
  let leading = words.length;
  for (let w = Math.max(1, named.indexOf(true) + 1); w < words.length; w += 1) {
    if (!neutral[w - 1] && readsDue(words.slice(0, w))) {
      leading = w;
      break;
    }
  }
  if (leading === words.length) return false;
  // It leads when the shortest trailing run that reads the date starts before the last
  // `leading` words: only those starts need a look.
  for (
    let s = Math.min(words.length - 1, named.lastIndexOf(true));
    s >= words.length - leading;
    s -= 1
  ) {
    if (!neutral[s] && readsDue(words.slice(s))) return false;
  }
  return true;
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
      carried = { due: own.due, time: own.dueTime ?? '', leads: dateLeads(span, now) };
      result.push(own);
      return;
    }
    if (!joined) {
      const read = lead.trim() === '' ? {} : extractDue(lead, now);
      carried = read.due ? { due: read.due, time: read.dueTime ?? '', leads: true } : null;
      result.push(carried ? applyCarried(own, carried, span) : own);
      return;
    }
    const trimmedGap = gap.trim().toLowerCase();
    const takes =
      carried !== null &&
      (carried.leads ||
        JOINING_GAPS.has(trimmedGap.replace(/\s+/gu, ' ')) ||
        (trimmedGap === '' && /^(?:and|&)\s/iu.test(span)));
    if (takes && carried) result.push(applyCarried(own, carried, span));
    else {
      carried = null;
      result.push(own);
    }
  });
  return result;
}
