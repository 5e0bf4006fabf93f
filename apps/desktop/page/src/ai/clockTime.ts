// The clock time said in a task text ("at 3", "5pm", "14:30", "noon").
import { hourMinute } from './calendar';
import { wordIndex } from './wordIndex';
import { holdsListed, mayHoldListed, wordList, type WordList } from './wordLists';
import { allMatches, WORD_END, WORD_START } from './wordPatterns';

export interface ClockTime {
  time: string;
  index: number;
}

type Period = 'am' | 'pm';

// Each with the word it needs.
const MIDNIGHT = wordList(['midnight']);
const FIXED: readonly [RegExp, string, WordList][] = [
  [new RegExp(`${WORD_START}before midnight${WORD_END}`, 'iu'), '23:59', MIDNIGHT],
  [new RegExp(`${WORD_START}noon${WORD_END}`, 'iu'), '12:00', wordList(['noon'])],
  [new RegExp(`${WORD_START}midnight${WORD_END}`, 'iu'), '00:00', MIDNIGHT],
];

const LEAD = '(?:at|by|before|around|after|from|until|due\\s+by|due)';
const MERIDIEM = new RegExp(
  `(?:${WORD_START}(${LEAD})\\s+)?${WORD_START}(1[0-2]|0?[1-9])(?:[:.]([0-5]\\d))? *(a\\.m\\.|p\\.m\\.|am${WORD_END}|pm${WORD_END})`,
  'iu',
);
const DIGITAL = /(?<![\d-])(\d{1,2})[:.]([0-5]\d)(?![\d-])/u;
const BARE_HOUR = new RegExp(
  `${WORD_START}(?:at|around|by|before)\\s+(1[0-2]|0?[1-9])${WORD_END}`,
  'iu',
);
const BARE_LEADS = wordList(['at', 'around', 'by', 'before']);
const NOON_WORDS = wordList(['noon', 'midnight']);
const DAY_PART = new RegExp(
  `${WORD_START}(?:after\\s+work|afternoon|evening|night|morning)${WORD_END}`,
  'giu',
);

function withPeriod(hour: number, period: Period): number {
  if (period === 'am') return hour === 12 ? 0 : hour;
  return hour === 12 ? 12 : hour + 12;
}

function defaultPeriod(hour: number): Period {
  return hour >= 7 && hour <= 11 ? 'am' : 'pm';
}

// The period of the day-part word nearest to a time span; null when the text has none.
function nearestDayPart(text: string, start: number, end: number): Period | null {
  let best: { gap: number; period: Period } | null = null;
  for (const match of allMatches(DAY_PART, text)) {
    const wordStart = match.index;
    const wordEnd = wordStart + match[0].length;
    const gap = wordEnd <= start ? start - wordEnd : wordStart >= end ? wordStart - end : 0;
    if (best === null || gap < best.gap) {
      best = { gap, period: match[0].toLowerCase() === 'morning' ? 'am' : 'pm' };
    }
  }
  return best?.period ?? null;
}

/** The first clock time of a (lower-cased) text and where it was said; null when none. */
export function clockTime(text: string): ClockTime | null {
  const words = wordIndex(text);
  if (words !== null && !words.digits && !mayHoldListed(words, NOON_WORDS)) return null;
  for (const [pattern, time, needs] of FIXED) {
    const match = words === null || holdsListed(words, needs) ? pattern.exec(text) : null;
    if (match) return { time, index: match.index };
  }
  if (words !== null && !words.digits) return null;
  const lower = words?.lower;

  const saysPeriod =
    lower === undefined ||
    lower.includes('am') ||
    lower.includes('pm') ||
    lower.includes('a.m.') ||
    lower.includes('p.m.');
  const meridiem = saysPeriod ? MERIDIEM.exec(text) : null;
  if (meridiem) {
    const hour = Number(meridiem[2]);
    const minute = meridiem[3] === undefined ? 0 : Number(meridiem[3]);
    const period: Period = meridiem[4].toLowerCase().startsWith('a') ? 'am' : 'pm';
    return { time: hourMinute(withPeriod(hour, period), minute), index: meridiem.index };
  }

  const saysDigital = lower === undefined || lower.includes(':') || lower.includes('.');
  const digital = saysDigital ? DIGITAL.exec(text) : null;
  if (digital && Number(digital[1]) <= 23) {
    const written = digital[1];
    const hour = Number(written);
    const minute = Number(digital[2]);
    const start = digital.index;
    if (hour >= 1 && hour <= 12) {
      const period =
        nearestDayPart(text, start, start + digital[0].length) ??
        (written.length === 1 ? defaultPeriod(hour) : null);
      if (period) return { time: hourMinute(withPeriod(hour, period), minute), index: start };
    }
    return { time: hourMinute(hour, minute), index: start };
  }

  const bare = mayHoldListed(words, BARE_LEADS) ? BARE_HOUR.exec(text) : null;
  if (bare) {
    const hour = Number(bare[1]);
    const period =
      nearestDayPart(text, bare.index, bare.index + bare[0].length) ?? defaultPeriod(hour);
    return { time: hourMinute(withPeriod(hour, period), 0), index: bare.index };
  }
  return null;
}
