// The words of a plain ASCII text, read once so whole-word patterns can be skipped when a word
// they need is missing. Any other text gets no index and takes every pattern.

export interface WordIndex {
  /** The lower-cased runs of letters, digits and "_". */
  words: ReadonlySet<string>;
  /** The lower-cased text. */
  lower: string;
  digits: boolean;
  /** Which registered word lists the text holds a word of (worked out on first use). */
  held?: Uint8Array;
}

const NON_ASCII = /[^\x00-\x7f]/u;
/** What lies between the words of a lower-cased ASCII text. */
export const SEPARATORS = /[^a-z0-9_]+/u;
// The last texts indexed, newest first from `newest` backwards: a ring looked through by
// comparison, so a text met once is never hashed (most lookups are of the last few texts).
const CACHE_SIZE = 32;
const cachedTexts: string[] = [];
const cachedIndexes: (WordIndex | null)[] = [];
let newest = -1;

export const isAscii = (text: string): boolean => !NON_ASCII.test(text);

function remember(text: string, index: WordIndex | null): void {
  newest = (newest + 1) % CACHE_SIZE;
  cachedTexts[newest] = text;
  cachedIndexes[newest] = index;
}

function cached(text: string): WordIndex | null | undefined {
  const size = cachedTexts.length;
  for (let step = 0, i = newest; step < size; step += 1, i = i === 0 ? size - 1 : i - 1) {
    if (cachedTexts[i] === text) return cachedIndexes[i];
  }
  return undefined;
}

/** The index of a text, built afresh (and kept nowhere); null beyond ASCII. */
export function buildIndex(text: string): WordIndex | null {
  const lower = text.toLowerCase();
  const words = new Set<string>();
  let digits = false;
  let start = -1;
  for (let i = 0; i < text.length; i += 1) {
    // The lower case of an ASCII text has the same character codes beyond the letters.
    if (text.charCodeAt(i) > 0x7f) return null;
    const c = lower.charCodeAt(i);
    const digit = c >= 0x30 && c <= 0x39;
    if (digit || (c >= 0x61 && c <= 0x7a) || c === 0x5f) {
      if (digit) digits = true;
      if (start < 0) start = i;
    } else if (start >= 0) {
      words.add(lower.slice(start, i));
      start = -1;
    }
  }
  if (start >= 0) words.add(lower.slice(start));
  return { words, lower, digits, held: undefined };
}

function keep(text: string, index: WordIndex | null): WordIndex | null {
  remember(text, index);
  // Its lower case has the same index.
  if (index !== null && index.lower !== text) remember(index.lower, index);
  return index;
}

/** The index of a text; null when the text holds any character beyond ASCII. */
export function wordIndex(text: string): WordIndex | null {
  const known = cached(text);
  return known !== undefined ? known : keep(text, buildIndex(text));
}

/** Whether the index holds any of the words; always true without an index. */
export function mayHoldAny(index: WordIndex | null, words: readonly string[]): boolean {
  return index === null || words.some((word) => index.words.has(word));
}

/** Whether the index holds all of the words; always true without an index. */
export function mayHoldAll(index: WordIndex | null, words: readonly string[]): boolean {
  return index === null || words.every((word) => index.words.has(word));
}

// The white space of regular expressions (\s): ASCII spaces, line ends and the Unicode spaces.
function isSpace(c: number): boolean {
  if (c <= 0x20) return c === 0x20 || (c >= 0x09 && c <= 0x0d);
  if (c < 0xa0) return false;
  return (
    c === 0xa0 ||
    c === 0x1680 ||
    (c >= 0x2000 && c <= 0x200a) ||
    c === 0x2028 ||
    c === 0x2029 ||
    c === 0x202f ||
    c === 0x205f ||
    c === 0x3000 ||
    c === 0xfeff
  );
}

/** The same as `text.split(/\s+/u)` for a text without white space at either end. */
export function splitOnSpaces(text: string): string[] {
  const parts: string[] = [];
  let start = 0;
  let i = 0;
  while (i < text.length) {
    if (!isSpace(text.charCodeAt(i))) {
      i += 1;
      continue;
    }
    parts.push(text.slice(start, i));
    while (i < text.length && isSpace(text.charCodeAt(i))) i += 1;
    start = i;
  }
  parts.push(text.slice(start));
  return parts;
}
