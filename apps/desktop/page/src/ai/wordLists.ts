// Fixed word lists, each registered once, so that whether a text holds a word of a list is one
// lookup per text and list: a text's words are looked up once, for every list at the same time.
import { registerList } from './knownWords';
import type { WordIndex } from './wordIndex';

export interface WordList {
  readonly id: number;
  readonly words: readonly string[];
}

/** Registers a fixed list of lower-case words without spaces. */
export function wordList(words: readonly string[]): WordList {
  return { id: registerList(words), words };
}

/** Whether an indexed text holds any word of the list. */
export function holdsListed(index: WordIndex, list: WordList): boolean {
  // A list registered after the text was read is looked up by its words.
  return index.holdsList?.(list.id) ?? list.words.some((word) => index.words.has(word));
}

/** Whether the text may hold a word of the list; always true without an index. */
export function mayHoldListed(index: WordIndex | null, list: WordList): boolean {
  return index === null || holdsListed(index, list);
}
