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

const NON_ASCII = /[^\x00-\x7f]/u;

// Flags packed 16 to a number (small integers, so a short plain array holds them), found by
// shifts alone.
const FLAGS_PER_NUMBER = 16;

const flagOf = (marks: readonly number[], i: number): boolean =>
  ((marks[i >> 4] >> (i & 15)) & 1) === 1;

function setFlag(marks: number[], i: number): void {
  marks[i >> 4] |= 1 << (i & 15);
}

// The flags of a known word found by a scan, and of the lists it belongs to.
function markFound(marks: number[], lists: number, room: number, id: number): void {
  if (id < 0 || lists + id >= room) return;
  setFlag(marks, lists + id);
  const its = listsOf[id];
  for (let k = 0; k < its.length; k += 1) setFlag(marks, its[k]);
}

/**
 * The known words a text holds and the lists they belong to, found in one pass over the text and
 * its lower case (words are runs of a-z, 0-9 and "_" of the lower case). Words and lists known
 * after the pass are not answered (undefined).
 */
export class KnownMarks {
  private constructor(
    /** A flag per list (as many as were known), then a flag per known word by id. */
    private readonly marks: number[],
    private readonly lists: number,
    private readonly room: number,
    /** -1 when the text holds a character beyond ASCII, else 1 when it holds a digit, else 0. */
    readonly kind: number,
  ) {}

  /** The marks of a text, given with its lower case. */
  static read(text: string, lower: string): KnownMarks {
    const lists = listCount;
    const room = listCount + known.length;
    if (NON_ASCII.test(text)) return new KnownMarks([], lists, room, -1);
    const marks: number[] = [];
    for (let i = 0; i < room; i += FLAGS_PER_NUMBER) marks.push(0);
    // The lower case of an ASCII text is ASCII and as long.
    let digits = 0;
    let start = -1;
    let hash = 0;
    const length = lower.length;
    for (let i = 0; i < length; i += 1) {
      const c = lower.charCodeAt(i);
      const letter = c >= 0x61 && c <= 0x7a;
      const digit = !letter && c >= 0x30 && c <= 0x39;
      if (digit) digits = 1;
      if (letter || digit || c === 0x5f) {
        if (start < 0) {
          start = i;
          hash = 0;
        }
        hash = (Math.imul(hash, 31) + c) | 0;
      } else if (start >= 0) {
        markFound(marks, lists, room, findKnown(lower, start, i, hash));
        start = -1;
      }
    }
    if (start >= 0) markFound(marks, lists, room, findKnown(lower, start, length, hash));
    return new KnownMarks(marks, lists, room, digits);
  }

  /**
   * The marks of this text and another joined by white space (both ASCII); null when lists were
   * registered between the two readings.
   */
  joined(other: KnownMarks): KnownMarks | null {
    if (other.lists !== this.lists || this.kind < 0 || other.kind < 0) return null;
    const room = Math.min(this.room, other.room);
    const marks: number[] = [];
    for (let i = 0; i * FLAGS_PER_NUMBER < room; i += 1) marks.push(this.marks[i] | other.marks[i]);
    return new KnownMarks(marks, this.lists, room, Math.max(this.kind, other.kind));
  }

  /** Whether the text holds a word of the list. */
  holdsList(id: number): boolean | undefined {
    return id < this.lists ? flagOf(this.marks, id) : undefined;
  }

  /** Whether the text holds the word (registered from now on when it is new). */
  holdsWord(word: string): boolean | undefined {
    const id = idOf.get(word);
    if (id === undefined) {
      knownWordId(word);
      return undefined;
    }
    return this.lists + id < this.room ? flagOf(this.marks, this.lists + id) : undefined;
  }
}
