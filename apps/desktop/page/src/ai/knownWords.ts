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

/** The id of a word when it is known, else -1 (never registers). */
export const lookUpWord = (word: string): number => idOf.get(word) ?? -1;

/** Registers a new list of words; returns its id. */
export function registerList(words: readonly string[]): number {
  const id = listCount;
  listCount += 1;
  for (const word of new Set(words)) listsOf[knownWordId(word)].push(id);
  return id;
}

/** How many words and lists are known now. */
export const knownWordCount = (): number => known.length;
export const listTotal = (): number => listCount;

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

/** Flags packed 30 to a number (small integers, so a short plain array holds them). */
export const FLAGS_PER_NUMBER = 30;

/** Room for n flags, all clear. */
export function flags(n: number): number[] {
  const out: number[] = [];
  for (let i = 0; i < n; i += FLAGS_PER_NUMBER) out.push(0);
  return out;
}

/** Whether flag i is set. */
export const flagSet = (marks: readonly number[], i: number): boolean =>
  ((marks[(i / FLAGS_PER_NUMBER) | 0] >> (i % FLAGS_PER_NUMBER)) & 1) === 1;

function setFlag(marks: number[], i: number): void {
  const at = (i / FLAGS_PER_NUMBER) | 0;
  marks[at] |= 1 << (i % FLAGS_PER_NUMBER);
}

/**
 * One pass over a text and its lower case. `marks` holds `room` flags: one per list first (`lists`
 * of them), then one per known word by id; the pass sets the flags of the known words the text
 * holds (as far as the room reaches) and of their lists. Words are runs of a-z, 0-9 and "_" of the lower
 * case. Gives -1 when the text holds a character beyond ASCII, else 1 when it holds a digit, else 0.
 */
export function readKnownWords(
  text: string,
  lower: string,
  marks: number[],
  room: number,
  lists: number,
): number {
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
      if (id >= 0 && lists + id < room) {
        setFlag(marks, lists + id);
        const its = listsOf[id];
        for (let k = 0; k < its.length; k += 1) setFlag(marks, its[k]);
      }
      start = -1;
    }
  }
  return digits;
}
