// The words the readers look for, each with an id and the word lists it belongs to, and a hash
// table over them so a scan of a text finds them without cutting any word out of the text.

/** Every known word by its id. */
const known: string[] = [];
const idOf = new Map<string, number>();
/** The lists each known word belongs to, by word id. */
const listsOf: number[][] = [];
let listCount = 0;

// Open addressing: a slot holds a word id + 1, 0 when empty.
let slots = new Int32Array(0);
let mask = 0;

// The hash the scan below works out word by word.
function hashOf(word: string): number {
  let hash = 0;
  for (let i = 0; i < word.length; i += 1) hash = (Math.imul(hash, 31) + word.charCodeAt(i)) | 0;
  return hash;
}

function place(id: number): void {
  let slot = hashOf(known[id]) & mask;
  while (slots[slot] !== 0) slot = (slot + 1) & mask;
  slots[slot] = id + 1;
}

/** The id of a known word; registers the word when it is new. */
export function knownWordId(word: string): number {
  let id = idOf.get(word);
  if (id !== undefined) return id;
  id = known.length;
  known.push(word);
  idOf.set(word, id);
  listsOf.push([]);
  if (known.length * 2 > slots.length) {
    slots = new Int32Array(Math.max(64, slots.length * 4));
    mask = slots.length - 1;
    for (let other = 0; other < known.length; other += 1) place(other);
  } else place(id);
  return id;
}

/** Registers a new list of words; returns its id. */
export function registerList(words: readonly string[]): number {
  const id = listCount;
  listCount += 1;
  for (const word of new Set(words)) listsOf[knownWordId(word)].push(id);
  return id;
}

// The id of the known word lower[start, end) whose hash is `hash`; -1 when it is not known.
function findKnown(lower: string, start: number, end: number, hash: number): number {
  const length = end - start;
  for (let slot = hash & mask; slots.length > 0; slot = (slot + 1) & mask) {
    const stored = slots[slot];
    if (stored === 0) return -1;
    const word = known[stored - 1];
    if (word.length !== length) continue;
    let same = true;
    for (let i = 0; i < length && same; i += 1) {
      same = word.charCodeAt(i) === lower.charCodeAt(start + i);
    }
    if (same) return stored - 1;
  }
  return -1;
}

// Flags packed 30 to a number (small integers, so a short plain array holds them).
const FLAGS_PER_NUMBER = 30;

/**
 * The known words a text holds and the lists they belong to, found in one pass over the text and
 * its lower case (words are runs of a-z, 0-9 and "_" of the lower case). Words and lists known
 * after the pass are not answered (undefined).
 */
export class KnownMarks {
  /** A flag per list (as many as were known), then a flag per known word by id. */
  private readonly marks: number[] = [];
  private readonly lists = listCount;
  private readonly room = listCount + known.length;
  /** -1 when the text holds a character beyond ASCII, else 1 when it holds a digit, else 0. */
  readonly kind: number;

  constructor(text: string, lower: string) {
    for (let i = 0; i < this.room; i += FLAGS_PER_NUMBER) this.marks.push(0);
    this.kind = this.read(text, lower);
  }

  private flag(i: number): boolean {
    return ((this.marks[(i / FLAGS_PER_NUMBER) | 0] >> (i % FLAGS_PER_NUMBER)) & 1) === 1;
  }

  private set(i: number): void {
    this.marks[(i / FLAGS_PER_NUMBER) | 0] |= 1 << (i % FLAGS_PER_NUMBER);
  }

  /** Whether the text holds a word of the list. */
  holdsList(id: number): boolean | undefined {
    return id < this.lists ? this.flag(id) : undefined;
  }

  /** Whether the text holds the word (registered from now on when it is new). */
  holdsWord(word: string): boolean | undefined {
    const id = idOf.get(word);
    if (id === undefined) {
      knownWordId(word);
      return undefined;
    }
    return this.lists + id < this.room ? this.flag(this.lists + id) : undefined;
  }

  private read(text: string, lower: string): number {
    let digits = 0;
    let start = -1;
    let hash = 0;
    const length = text.length;
    for (let i = 0; i <= length; i += 1) {
      // The lower case of an ASCII text has the same character codes beyond the letters.
      let c = 0x20;
      if (i < length) {
        if (text.charCodeAt(i) > 0x7f) return -1;
        c = lower.charCodeAt(i);
      }
      const digit = c >= 0x30 && c <= 0x39;
      if (digit || (c >= 0x61 && c <= 0x7a) || c === 0x5f) {
        if (digit) digits = 1;
        if (start < 0) {
          start = i;
          hash = 0;
        }
        hash = (Math.imul(hash, 31) + c) | 0;
      } else if (start >= 0) {
        const id = findKnown(lower, start, i, hash);
        if (id >= 0 && this.lists + id < this.room) {
          this.set(this.lists + id);
          const its = listsOf[id];
          for (let k = 0; k < its.length; k += 1) this.set(its[k]);
        }
        start = -1;
      }
    }
    return digits;
  }
}
