// What a capture line holds, so the breaks that need something it lacks are skipped.

export interface LineHolds {
  date: boolean;
  sentenceEnd: boolean;
  comma: boolean;
  and: boolean;
  then: boolean;
  also: boolean;
}

const EVERYTHING: Readonly<LineHolds> = {
  date: true,
  sentenceEnd: true,
  comma: true,
  and: true,
  then: true,
  also: true,
};

// The hints of a date, in any case (on ASCII text).
const DATE_HINT = /day|tonight|tomorrow|weekend|month/i;

const isWordCode = (c: number): boolean =>
  (c >= 0x61 && c <= 0x7a) || (c >= 0x41 && c <= 0x5a) || (c >= 0x30 && c <= 0x39) || c === 0x5f;

// Whether text[start, start + word.length) is the lower-case ASCII word in any case.
function isWord(text: string, start: number, length: number, word: string): boolean {
  if (length !== word.length) return false;
  for (let i = 0; i < length; i += 1) {
    if ((text.charCodeAt(start + i) | 0x20) !== word.charCodeAt(i)) return false;
  }
  return true;
}

/**
 * What a line holds, in one pass: a sentence end, a comma, the whole words "and", "then" or
 * "plus", "also" (in any case), and the hint of a date. A line beyond ASCII holds everything
 * (case-insensitive matching reaches beyond ASCII there).
 */
export function lineHolds(text: string): Readonly<LineHolds> {
  let sentenceEnd = false;
  let comma = false;
  let and = false;
  let then = false;
  let also = false;
  let start = -1;
  for (let i = 0; i <= text.length; i += 1) {
    const c = i < text.length ? text.charCodeAt(i) : 0x20;
    if (c > 0x7f) return EVERYTHING;
    if (isWordCode(c)) {
      if (start < 0) start = i;
      continue;
    }
    if (start >= 0) {
      const length = i - start;
      if (length === 3) and ||= isWord(text, start, length, 'and');
      else if (length === 4) {
        then ||= isWord(text, start, length, 'then') || isWord(text, start, length, 'plus');
        also ||= isWord(text, start, length, 'also');
      }
      start = -1;
    }
    if (c === 0x2c) comma = true;
    else if (c === 0x2e || c === 0x21 || c === 0x3f) sentenceEnd = true;
  }
  return { date: DATE_HINT.test(text), sentenceEnd, comma, and, then, also };
}
