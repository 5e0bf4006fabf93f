// Fixed word lists, each registered once, so that whether a text holds a word of a list is one
// lookup per text and list: a text's words are looked up once, for every list at the same time.
import type { WordIndex } from './wordIndex';

export interface WordList {
  readonly id: number;
  readonly words: readonly string[];
}

/** The lists each word belongs to. */
const listsOf = new Map<string, number[]>();
let listCount = 0;

/** Registers a fixed list of lower-case words without spaces. */
export function wordList(words: readonly string[]): WordList {
  const id = listCount;
  listCount += 1;
  for (const word of new Set(words)) {
    const lists = listsOf.get(word);
    if (lists === undefined) listsOf.set(word, [id]);
    else lists.push(id);
  }
  return { id, words };
}

// Which lists hold a word of the text, one flag per list registered when it was worked out.
function listsHeld(index: WordIndex): Uint8Array {
  let held = index.held;
  if (held === undefined || held.length < listCount) {
    held = new Uint8Array(listCount);
    for (const word of index.words) {
      const lists = listsOf.get(word);
      if (lists !== undefined) for (const id of lists) held[id] = 1;
    }
    index.held = held;
  }
  return held;
}

/** Whether an indexed text holds any word of the list. */
export function holdsListed(index: WordIndex, list: WordList): boolean {
  return listsHeld(index)[list.id] === 1;
}

/** Whether the text may hold a word of the list; always true without an index. */
export function mayHoldListed(index: WordIndex | null, list: WordList): boolean {
  return index === null || holdsListed(index, list);
}
