// Whether a model's title belongs to the segment it claims.
const STOP_WORDS = new Set([
  'about',
  'after',
  'again',
  'also',
  'and',
  'anyone',
  'because',
  'before',
  'but',
  'can',
  'does',
  'for',
  'from',
  'have',
  'honestly',
  'into',
  'its',
  'need',
  'needs',
  'not',
  'off',
  'one',
  'ones',
  'only',
  'properly',
  'really',
  'should',
  'some',
  'someone',
  'that',
  'the',
  'this',
  'those',
  'to',
  'when',
  'which',
  'with',
  'without',
  'work',
  'worth',
]);

// The runs of letters, digits and "-"; everything else (an apostrophe too) parts words.
const WORD = /[\p{L}\p{N}-]+/gu;

const kept = (word: string): boolean => word.length >= 3 && !STOP_WORDS.has(word);

// The same words by one pass over the characters, for a plain ASCII text (each word lower-cased
// as it is cut); the first `enough` of them when that many come before any character beyond ASCII.
function asciiWordsOf(text: string, enough = Infinity): string[] | null {
  const words: string[] = [];
  let start = -1;
  for (let i = 0; i <= text.length; i += 1) {
    const c = i < text.length ? text.charCodeAt(i) : 0x20;
    if (c > 0x7f) return null;
    const letter = c | 0x20;
    if ((letter >= 0x61 && letter <= 0x7a) || (c >= 0x30 && c <= 0x39) || c === 0x2d) {
      if (start < 0) start = i;
    } else if (start >= 0) {
      const word = text.slice(start, i).toLowerCase();
      if (kept(word) && words.push(word) >= enough) return words;
      start = -1;
    }
  }
  return words;
}

const wordsByPattern = (text: string): string[] =>
  (text.toLowerCase().match(WORD) ?? []).filter(kept);

// Whether a text has a word, stopping at the first one on plain text.
function hasWord(text: string): boolean {
  const plain = typeof text === 'string' ? text : '';
  return (asciiWordsOf(plain, 1) ?? wordsByPattern(plain)).length > 0;
}

function wordsOf(text: string): string[] {
  const plain = typeof text === 'string' ? text : '';
  return asciiWordsOf(plain) ?? wordsByPattern(plain);
}

/** Two titles agree when they share two words, or half the words of the shorter one. */
export function titlesAgree(a: string, b: string): boolean {
  // A title agrees with itself once it has a word.
  if (a === b) return hasWord(a);
  const wordsA = wordsOf(a);
  const wordsB = wordsOf(b);
  if (wordsA.length === 0 || wordsB.length === 0) return false;
  const inB = new Set(wordsB);
  const shared = wordsA.filter((word) => inB.has(word)).length;
  return shared >= 2 || shared / Math.min(wordsA.length, wordsB.length) >= 0.5;
}
