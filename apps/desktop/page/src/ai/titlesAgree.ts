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

function wordsOf(text: string): string[] {
  const words = (typeof text === 'string' ? text : '').toLowerCase().match(WORD) ?? [];
  return words.filter((word) => word.length >= 3 && !STOP_WORDS.has(word));
}

/** Two titles agree when they share two words, or half the words of the shorter one. */
export function titlesAgree(a: string, b: string): boolean {
  const wordsA = wordsOf(a);
  // A title agrees with itself once it has a word.
  if (a === b) return wordsA.length > 0;
  const wordsB = wordsOf(b);
  if (wordsA.length === 0 || wordsB.length === 0) return false;
  const inB = new Set(wordsB);
  const shared = wordsA.filter((word) => inB.has(word)).length;
  return shared >= 2 || shared / Math.min(wordsA.length, wordsB.length) >= 0.5;
}
