// Whole-word matching for the capture grammar: a word is a run of letters, digits or "_".

/** No word character before this point. */
export const WORD_START = '(?<![\\p{L}\\p{N}_])';
/** No word character after this point. */
export const WORD_END = '(?![\\p{L}\\p{N}_])';

export function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

/** An alternation of literal phrases, longest first so a longer phrase wins. */
export function alternation(phrases: readonly string[], spaces: 'one' | 'any' = 'one'): string {
  return [...phrases]
    .sort((a, b) => b.length - a.length)
    .map((phrase) => {
      const escaped = escapeRegExp(phrase);
      return spaces === 'any' ? escaped.replace(/ /g, '\\s+') : escaped;
    })
    .join('|');
}

/** A case-insensitive pattern matching any of the phrases as whole words. */
export function phrasePattern(
  phrases: readonly string[],
  flags = 'iu',
  spaces: 'one' | 'any' = 'one',
): RegExp {
  return new RegExp(`${WORD_START}(?:${alternation(phrases, spaces)})${WORD_END}`, flags);
}

/** A test of a text for any of the phrases as whole words. */
export function phraseTest(phrases: readonly string[]): (text: string) => boolean {
  const pattern = phrasePattern(phrases);
  return (text) => pattern.test(text);
}
