// Splits a rough capture into candidate task texts with fixed English rules.
import { ACTION_WORDS, AND_VERBS, TASK_VERBS } from './captureWords';
import { cleanTaskLine, firstCode, stripListMarker } from './lineCleaning';
import { isAscii } from './wordIndex';
import { WORD_END, WORD_START } from './wordPatterns';

const words = (list: readonly string[]): string => `(?:${list.join('|')})`;

const ACTION = `${words(ACTION_WORDS)}${WORD_END}`;
const WEEKDAY = '(?:monday|tuesday|wednesday|thursday|friday|saturday|sunday)';
const WEEKDAY_PHRASE =
  `(?:(?:on|by|this|next)\\s+)?${WEEKDAY}` +
  '(?:\\s+(?:morning|afternoon|evening|night|after\\s+work))?' +
  '(?:\\s*,?\\s*(?:(?:probably|maybe)\\s+)?(?:at|around)\\s+\\d{1,2}(?::\\d\\d)?)?';
const DATE_PHRASE =
  '(?:(?:before|by)\\s+(?:the\\s+)?end\\s+of\\s+(?:the|this)\\s+month' +
  `|${WEEKDAY_PHRASE}|today|tonight|tomorrow|this\\s+weekend)`;
const DATE_AHEAD = `(?=${WORD_START}${DATE_PHRASE}${WORD_END})`;
const BEFORE_PART = '(?:(?:before\\s+)?(?:noon|midnight|morning|afternoon|evening|dinner)\\s+)?';
const SUBJECT = "(?:(?:i|we)(?:\\s+(?:will|should|need\\s+to|have\\s+to|want\\s+to)|['’]ll)\\s+)?";
const TRY_TO = '(?:try\\s+to\\s+)?';

const ok = '(?:ok|okay)';
const FILLER_SO = new RegExp(`^(?:${ok},?\\s+)?so(?![\\p{L}\\p{N}_])(?:,?\\s+)?`, 'iu');
const HEADING = new RegExp(
  `^(?:${ok}\\s+)?(?:i\\s+need\\s+to\\s+)?(?:get\\s+my\\s+head\\s+clear|clear\\s+my\\s+head|quick\\s+brain\\s+dump|brain\\s+dump)\\s*:\\s*`,
  'iu',
);
const ACTION_ANYWHERE = new RegExp(ACTION, 'iu');

// What a line holds, so the breaks that need something it lacks are skipped.
interface LineHolds {
  date: boolean;
  sentenceEnd: boolean;
  comma: boolean;
  and: boolean;
  then: boolean;
  /** A sentence end, and "also", "plus" or "then". */
  sentenceLead: boolean;
}
// The pattern, its replacement, what the line must hold, and the same pattern matching once
// (to test a text: a replace that finds nothing costs several times a test).
type Break = readonly [RegExp, string, (line: LineHolds) => boolean, RegExp];

function lineBreak(
  pattern: RegExp,
  replacement: string,
  needs: (line: LineHolds) => boolean,
): Break {
  return [pattern, replacement, needs, new RegExp(pattern.source, pattern.flags.replace('g', ''))];
}

const DATE_BREAKS: readonly Break[] = [
  lineBreak(new RegExp(`([.!?])\\s+${DATE_AHEAD}`, 'giu'), '$1\n', (l) => l.date && l.sentenceEnd),
  lineBreak(new RegExp(`,\\s+(?:and\\s+)?${DATE_AHEAD}`, 'giu'), '\n', (l) => l.date && l.comma),
  lineBreak(
    new RegExp(`(?:,|(\\S))\\s+then\\s+${DATE_AHEAD}`, 'giu'),
    '$1\n',
    (l) => l.date && l.then,
  ),
];
const WEEKDAY_AND = new RegExp(
  `(\\S)\\s+and\\s+(?=${WORD_START}${WEEKDAY_PHRASE}\\s*,\\s*${ACTION})`,
  'giu',
);
const CONTEXT = new RegExp(`^(${DATE_PHRASE})(?![\\p{L}\\p{N}_])\\s*,?\\s*`, 'iu');

const ACTION_AHEAD = `(?=${BEFORE_PART}${ACTION})`;
const ACTION_BREAKS: readonly Break[] = [
  lineBreak(new RegExp(`([.!?])\\s+${ACTION_AHEAD}`, 'giu'), '$1\n', (l) => l.sentenceEnd),
  lineBreak(
    new RegExp(`([.!?])\\s+(?=(?:also|plus|then)\\s+${BEFORE_PART}${ACTION})`, 'giu'),
    '$1\n',
    (l) => l.sentenceLead,
  ),
  lineBreak(new RegExp(`(\\S)\\s+(?:plus|then)\\s+${ACTION_AHEAD}`, 'giu'), '$1\n', (l) => l.then),
];
const COMMA_VERB = new RegExp(
  `(,)\\s+(?:and\\s+)?(?=${BEFORE_PART}${SUBJECT}${TRY_TO}${words(TASK_VERBS)}${WORD_END})`,
  'giu',
);
// "... and Tuesday, call the school": the weekday belongs to the action after the comma.
const AFTER_AND_WEEKDAY = new RegExp(`${WORD_START}and\\s+${WEEKDAY_PHRASE}\\s*$`, 'iu');
const AND_VERB = new RegExp(
  `(\\S)\\s+and\\s+(?=${BEFORE_PART}${SUBJECT}${TRY_TO}${words(AND_VERBS)}${WORD_END})`,
  'giu',
);
const BARE_VERB = new RegExp(
  `^(?:please\\s+)?${BEFORE_PART}${SUBJECT}${TRY_TO}${words(TASK_VERBS)}$`,
  'iu',
);

const TABLE_SEPARATOR = /^:?-{3,}:?$/u;
const TABLE_HEADER = /^(?:task|title|item|#)$/iu;

// Replaces each match by a line break unless the text of its line before it says to keep it.
function breakUnless(text: string, pattern: RegExp, keep: (lineBefore: string) => boolean): string {
  pattern.lastIndex = 0;
  let match = pattern.exec(text);
  // The text itself when nothing matches.
  if (match === null) return text;
  let out = '';
  let last = 0;
  for (; match !== null; match = pattern.exec(text)) {
    out += text.slice(last, match.index);
    const kept = match[1] ?? '';
    const lineBefore = out.slice(out.lastIndexOf('\n') + 1);
    if (kept === ',') out += keep(lineBefore) ? match[0] : '\n';
    else out += keep(lineBefore + kept) ? match[0] : `${kept}\n`;
    last = match.index + match[0].length;
    if (match[0] === '') pattern.lastIndex += 1;
  }
  return out + text.slice(last);
}

const NO_CONTEXT = (line: string) => ({ context: '', body: line });

function contextOf(line: string): { context: string; body: string } {
  // The date phrases start with one of these letters.
  if (!mayStartWith(line, 'bonmtwfs')) return NO_CONTEXT(line);
  const match = CONTEXT.exec(line);
  if (!match) return NO_CONTEXT(line);
  const context = match[1].replace(/\s+,/gu, ',').replace(/,\s*/gu, ', ');
  return { context, body: line.slice(match[0].length).trim() };
}

// Whether a case-insensitive pattern that starts with one of the (lower-case ASCII) letters may
// match at the start of a text; any character beyond ASCII may fold to one of them.
function mayStartWith(text: string, letters: string): boolean {
  const first = firstCode(text);
  return first > 0x7f || letters.includes(String.fromCharCode(first | 0x20));
}

// The heading and filler words before the tasks of a line ("Brain dump:", "Okay so,").
function withoutLeadIn(line: string): string {
  let text = stripListMarker(line);
  if (mayStartWith(text, 'os')) text = text.replace(FILLER_SO, '');
  const heading = mayStartWith(text, 'oigcqb') ? HEADING.exec(text) : null;
  if (heading) return text.slice(heading[0].length).trim();
  const colon = text.indexOf(':');
  if (colon >= 1 && colon <= 80 && !/\d$/u.test(text.slice(0, colon))) {
    const rest = text.slice(colon + 1);
    if (ACTION_ANYWHERE.test(rest)) return rest.trim();
  }
  return text.trim();
}

function tableRow(line: string): string[] | null {
  if (!line.includes('|')) return null;
  const cells = line
    .split('|')
    .map((cell) => cell.trim())
    .filter((cell) => cell !== '');
  if (cells.length < 2) return null;
  if (cells.every((cell) => TABLE_SEPARATOR.test(cell))) return [];
  if (TABLE_HEADER.test(cells[0])) return [];
  const first = cleanTaskLine(cells[0]);
  return first === '' ? [] : [first];
}

// On ASCII text, in any case: the hints of a date, and whole words (\b parts words as the word
// index does).
const DATE_HINT = /day|tonight|tomorrow|weekend|month/i;
const AND_WORD = /\band\b/i;
const THEN_WORD = /\b(?:then|plus)\b/i;
const ALSO_WORD = /\balso\b/i;
const hasSentenceEnd = (text: string): boolean =>
  text.includes('.') || text.includes('!') || text.includes('?');

// What a line holds; breaks only drop words and marks, so the pieces hold no more. A line of an
// ASCII capture is ASCII; a line beyond ASCII holds everything (case-insensitive matching reaches
// beyond ASCII there).
function lineHolds(text: string, asciiCapture: boolean): LineHolds {
  if (!asciiCapture && !isAscii(text)) {
    return {
      date: true,
      sentenceEnd: true,
      comma: true,
      and: true,
      then: true,
      sentenceLead: true,
    };
  }
  const sentenceEnd = hasSentenceEnd(text);
  const then = THEN_WORD.test(text);
  return {
    date: DATE_HINT.test(text),
    sentenceEnd,
    comma: text.includes(','),
    and: AND_WORD.test(text),
    then,
    sentenceLead: sentenceEnd && (then || ALSO_WORD.test(text)),
  };
}

// The text itself when no break applies.
function applyBreaks(text: string, breaks: readonly Break[], holds: LineHolds): string {
  let out = text;
  for (let i = 0; i < breaks.length; i += 1) {
    const [pattern, replacement, needs, probe] = breaks[i];
    if (needs(holds) && probe.test(out)) out = out.replace(pattern, replacement);
  }
  return out;
}

// The lines of a text made from `from`, a text of one line, by the breaks; most have one.
const lines = (text: string, from: string): string[] =>
  text === from || !text.includes('\n') ? [text] : text.split('\n');

function lineSegments(line: string, asciiCapture: boolean): string[] {
  const text = withoutLeadIn(line);
  if (text === '') return [];
  const holds = lineHolds(text, asciiCapture);
  let broken = applyBreaks(text, DATE_BREAKS, holds);
  if (holds.and && holds.comma && holds.date) {
    broken = breakUnless(broken, WEEKDAY_AND, (before) => contextOf(before.trim()).context === '');
  }
  const segments: string[] = [];
  for (const piece of lines(broken, text)) {
    const trimmed = piece.trim();
    if (trimmed === '') continue;
    const { context, body } = contextOf(trimmed);
    // A date said alone keeps its words as a task text of its own.
    if (body === '') {
      segments.push(context);
      continue;
    }
    let actions = applyBreaks(body, ACTION_BREAKS, holds);
    if (holds.comma) {
      actions = breakUnless(actions, COMMA_VERB, (before) => AFTER_AND_WEEKDAY.test(before));
    }
    if (holds.and) {
      actions = breakUnless(actions, AND_VERB, (before) => BARE_VERB.test(before.trim()));
    }
    for (const part of lines(actions, body)) {
      const cleaned = cleanTaskLine(part);
      if (cleaned !== '') segments.push(context === '' ? cleaned : `${context}, ${cleaned}`);
    }
  }
  return segments;
}

/** The candidate task texts of a capture, in capture order. */
export function splitCapture(text: string): string[] {
  const capture = (typeof text === 'string' ? text : '').replace(/\r\n/gu, '\n').trim();
  if (capture === '') return [];
  const segments: string[] = [];
  const ascii = isAscii(capture);
  // Blank lines (and so runs of line breaks) are skipped below.
  for (const raw of capture.split('\n')) {
    const line = raw.trim();
    if (line === '') continue;
    segments.push(...(tableRow(line) ?? lineSegments(line, ascii)));
  }
  return segments;
}
