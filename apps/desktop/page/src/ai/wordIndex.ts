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
    readonly marks: KnownMarks,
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
// The texts indexed lately, looked up by hash and dropped all at once when the table fills;
// while a piece of work keeps its indexes (the readers of one capture read the same texts), until
// it ends. The last few texts met are compared first, so the texts made on the way (lower cases,
// joined titles) are never hashed.
const CACHE_SIZE = 32;
const cache = new Map<string, WordIndex | null>();
let keeping = false;
const RECENT = 4;
const recentTexts: (string | undefined)[] = new Array<string | undefined>(RECENT).fill(undefined);
const recentIndexes: (WordIndex | null)[] = new Array<WordIndex | null>(RECENT).fill(null);
let newest = 0;

export const isAscii = (text: string): boolean => !NON_ASCII.test(text);

function meet(text: string, index: WordIndex | null): void {
  newest = (newest + 1) % RECENT;
  recentTexts[newest] = text;
  recentIndexes[newest] = index;
}

function remember(text: string, index: WordIndex | null): void {
  if (cache.size >= CACHE_SIZE && !keeping) cache.clear();
  cache.set(text, index);
}

function forget(): void {
  cache.clear();
  recentTexts.fill(undefined);
  recentIndexes.fill(null);
}

/** Runs `work` keeping the index of every text read while it runs; all are dropped after it. */
export function withIndexesKept<T>(work: () => T): T {
  if (keeping) return work();
  keeping = true;
  forget();
  try {
    return work();
  } finally {
    keeping = false;
    forget();
  }
}

/** The index of a text, built afresh (and kept nowhere); null beyond ASCII. */
export function buildIndex(text: string): WordIndex | null {
  const lower = text.toLowerCase();
  const marks = KnownMarks.read(text, lower);
  return marks.kind < 0 ? null : new ReadText(lower, marks);
}

function keep(text: string, index: WordIndex | null): WordIndex | null {
  remember(text, index);
  // Its lower case has the same index.
  if (index !== null && index.lower !== text) meet(index.lower, index);
  meet(text, index);
  return index;
}

/** The index of a text; null when the text holds any character beyond ASCII. */
export function wordIndex(text: string): WordIndex | null {
  if (recentTexts[newest] === text) return recentIndexes[newest];
  for (
    let step = 1, i = newest === 0 ? RECENT - 1 : newest - 1;
    step < RECENT;
    step += 1, i = i === 0 ? RECENT - 1 : i - 1
  ) {
    if (recentTexts[i] === text) return recentIndexes[i];
  }
  const known = cache.get(text);
  if (known === undefined) return keep(text, buildIndex(text));
  meet(text, known);
  return known;
}

/**
 * The lower case of `${left} ${right}`; its index is made from the indexes of the two texts
 * (read once for every reader) and kept among the last texts met.
 */
export function joinedLower(left: string, right: string): string {
  const first = wordIndex(left);
  const second = first === null ? null : wordIndex(right);
  if (first === null || second === null) return `${left} ${right}`.toLowerCase();
  const text = `${first.lower} ${second.lower}`;
  const marks =
    first instanceof ReadText && second instanceof ReadText
      ? first.marks.joined(second.marks)
      : null;
  meet(text, marks === null ? buildIndex(text) : new ReadText(text, marks));
  return text;
}

/** Whether an indexed text holds a word. */
export function holdsWord(index: WordIndex, word: string): boolean {
  return index.holdsKnown?.(word) ?? index.words.has(word);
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
