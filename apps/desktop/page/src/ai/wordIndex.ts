// The words of a plain ASCII text, read once so whole-word patterns can be skipped when a word
// they need is missing. Any other text gets no index and takes every pattern.

export interface WordIndex {
  /** The lower-cased runs of letters, digits and "_". */
  words: ReadonlySet<string>;
  /** The lower-cased text. */
  lower: string;
  digits: boolean;
}

const NON_ASCII = /[^\x00-\x7f]/u;
/** What lies between the words of a lower-cased ASCII text. */
export const SEPARATORS = /[^a-z0-9_]+/u;
export const DIGIT = /[0-9]/u;
const CACHE_SIZE = 32;
const cache = new Map<string, WordIndex | null>();

export const isAscii = (text: string): boolean => !NON_ASCII.test(text);

function remember(text: string, index: WordIndex | null): void {
  if (cache.size >= CACHE_SIZE) cache.delete(cache.keys().next().value as string);
  cache.set(text, index);
}

/** The index of a text; null when the text holds any character beyond ASCII. */
export function wordIndex(text: string): WordIndex | null {
  const known = cache.get(text);
  if (known !== undefined) return known;
  let index: WordIndex | null = null;
  if (isAscii(text)) {
    const lower = text.toLowerCase();
    index = { words: new Set(lower.split(SEPARATORS)), lower, digits: DIGIT.test(lower) };
  }
  remember(text, index);
  // Its lower case has the same index.
  if (index !== null && index.lower !== text) remember(index.lower, index);
  return index;
}

/** Whether the index holds any of the words; always true without an index. */
export function mayHoldAny(index: WordIndex | null, words: readonly string[]): boolean {
  return index === null || words.some((word) => index.words.has(word));
}

/** Whether the index holds all of the words; always true without an index. */
export function mayHoldAll(index: WordIndex | null, words: readonly string[]): boolean {
  return index === null || words.every((word) => index.words.has(word));
}
