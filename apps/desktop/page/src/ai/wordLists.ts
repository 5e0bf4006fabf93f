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

/** Registers fixed lower-case words that are asked for all together (a list of one word each). */
export function allOf(words: readonly string[]): readonly WordList[] {
  return words.map((word) => wordList([word]));
}

/** Whether an indexed text holds every word. */
export function holdsEvery(index: WordIndex, words: readonly WordList[]): boolean {
  for (let i = 0; i < words.length; i += 1) if (!holdsListed(index, words[i])) return false;
  return true;
}

/** Whether the text may hold every word; always true without an index. */
export function mayHoldEvery(index: WordIndex | null, words: readonly WordList[]): boolean {
  return index === null || holdsEvery(index, words);
}

/** Whether the text may hold a word of the list; always true without an index. */
export function mayHoldListed(index: WordIndex | null, list: WordList): boolean {
  return index === null || holdsListed(index, list);
}
