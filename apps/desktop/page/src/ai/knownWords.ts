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

// The lower case of each ASCII word character (a-z, A-Z, 0-9, "_"); 0 for the others.
const WORD_LOWER = new Uint8Array(0x80);
for (let c = 0; c < 0x80; c += 1) {
  const lower = c >= 0x41 && c <= 0x5a ? c | 0x20 : c;
  const word =
    (lower >= 0x61 && lower <= 0x7a) || (lower >= 0x30 && lower <= 0x39) || lower === 0x5f;
  WORD_LOWER[c] = word ? lower : 0;
}

// Flags packed 16 to a number (small integers, so a short plain array holds them), found by
// shifts alone.
const FLAGS_PER_NUMBER = 16;

// Numbers for `room` flags, all clear: copied from one kept array of that length.
let clear: number[] = [];
function zeros(room: number): number[] {
  const count = Math.ceil(room / FLAGS_PER_NUMBER);
  if (clear.length !== count) clear = Array.from({ length: count }, () => 0);
  return clear.slice();
}

const flagOf = (marks: readonly number[], i: number): boolean =>
  ((marks[i >> 4] >> (i & 15)) & 1) === 1;

function setFlag(marks: number[], i: number): void {
  marks[i >> 4] |= 1 << (i & 15);
}

// The flags of a known word found by a scan, and of the lists it belongs to (set already when
// the word was found before).
function markFound(marks: number[], lists: number, room: number, id: number): void {
  if (id < 0 || lists + id >= room || flagOf(marks, lists + id)) return;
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
    const marks = zeros(room);
    // The text is read, its lower case is compared: the lower case of an ASCII text is ASCII and
    // as long (not so the other way round).
    let digits = 0;
    const length = text.length;
    let i = 0;
    while (i < length) {
      let c = text.charCodeAt(i);
      if (c > 0x7f) return new KnownMarks([], lists, room, -1);
      let low = WORD_LOWER[c];
      if (low === 0) {
        i += 1;
        continue;
      }
      // A word: its hash as it goes, up to the first character that is not a word character.
      const start = i;
      let hash = 0;
      do {
        if (low <= 0x39) digits = 1;
        hash = (Math.imul(hash, 31) + low) | 0;
        i += 1;
        if (i === length) break;
        c = text.charCodeAt(i);
        if (c > 0x7f) return new KnownMarks([], lists, room, -1);
        low = WORD_LOWER[c];
      } while (low !== 0);
      markFound(marks, lists, room, findKnown(lower, start, i, hash));
    }
    return new KnownMarks(marks, lists, room, digits);
  }

  /**
   * The marks of this text and another joined by white space (both ASCII); null when lists were
   * registered between the two readings.
   */
  joined(other: KnownMarks): KnownMarks | null {
    if (other.lists !== this.lists || this.kind < 0 || other.kind < 0) return null;
    const room = Math.min(this.room, other.room);
    const count = Math.ceil(room / FLAGS_PER_NUMBER);
    const marks = this.marks.slice(0, count);
    for (let i = 0; i < count; i += 1) marks[i] |= other.marks[i];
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
