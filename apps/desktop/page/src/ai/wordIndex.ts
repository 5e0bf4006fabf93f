// The words of a plain ASCII text, read once so whole-word patterns can be skipped when a word
// they need is missing. Any other text gets no index and takes every pattern.
import { KnownMarks } from './knownWords';

export interface WordIndex {
  /** The lower-cased runs of letters, digits and "_". */
  words: ReadonlySet<string>;
  /** The lower-cased text. */
  lower: string;
  digits: boolean;
  /** Whether the text holds a word of a registered list; undefined when not worked out. */
  holdsList?(id: number): boolean | undefined;
  /** Whether the text holds a word; undefined when not worked out. */
  holdsKnown?(word: string): boolean | undefined;
}

// The words themselves are cut out of the text only when asked for; the lists and known words
// were found in the one pass that read the text.
class ReadText implements WordIndex {
  private cut: Set<string> | undefined = undefined;
  constructor(
    readonly lower: string,
    private readonly marks: KnownMarks,
  ) {}

  get digits(): boolean {
    return this.marks.kind === 1;
  }

  get words(): ReadonlySet<string> {
    if (this.cut === undefined) {
      this.cut = new Set(this.lower.split(SEPARATORS));
      this.cut.delete('');
    }
    return this.cut;
  }

  holdsList(id: number): boolean | undefined {
    return this.marks.holdsList(id);
  }

  holdsKnown(word: string): boolean | undefined {
    return this.marks.holdsWord(word);
  }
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
    if (cachedTexts[i] === text) {
      const index = cachedIndexes[i];
      // Found further back (often an equal text, compared character by character): kept again
      // as the newest, so the next lookups of this text stop at once.
      if (step > 0) remember(text, index);
      return index;
    }
  }
  return undefined;
}

/** The index of a text, built afresh (and kept nowhere); null beyond ASCII. */
export function buildIndex(text: string): WordIndex | null {
  const lower = text.toLowerCase();
  const marks = new KnownMarks(text, lower);
  return marks.kind < 0 ? null : new ReadText(lower, marks);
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

/** Whether an indexed text holds a word. */
export function holdsWord(index: WordIndex, word: string): boolean {
  return index.holdsKnown?.(word) ?? index.words.has(word);
}

/** Whether the index holds any of the words; always true without an index. */
export function mayHoldAny(index: WordIndex | null, words: readonly string[]): boolean {
  return index === null || words.some((word) => holdsWord(index, word));
}

/** Whether the index holds all of the words; always true without an index. */
export function mayHoldAll(index: WordIndex | null, words: readonly string[]): boolean {
  return index === null || words.every((word) => holdsWord(index, word));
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
