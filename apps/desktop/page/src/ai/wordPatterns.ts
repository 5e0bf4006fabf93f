// Whole-word matching for the capture grammar: a word is a run of letters, digits or "_".
import { isAscii, SEPARATORS, wordIndex } from './wordIndex';
import { allOf, holdsEvery, holdsListed, wordList } from './wordLists';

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

/** Every match of a global pattern in order, without the copy of the pattern matchAll makes. */
export function allMatches(pattern: RegExp, text: string): RegExpExecArray[] {
  const found: RegExpExecArray[] = [];
  pattern.lastIndex = 0;
  for (let match = pattern.exec(text); match !== null; match = pattern.exec(text)) {
    found.push(match);
    if (match[0] === '') pattern.lastIndex += 1;
  }
  return found;
}

// The lower-case phrases: the one-word ones, the longer ones, and the words of each longer one.
function phraseParts(phrases: readonly string[]) {
  const lower = phrases.map((phrase) => phrase.toLowerCase());
  const single = lower.filter((phrase) => /^[a-z0-9_]+$/u.test(phrase));
  const longerPhrases = lower.filter((phrase) => !single.includes(phrase));
  const longer = longerPhrases.map((phrase) =>
    phrase.split(SEPARATORS).filter((word) => word !== ''),
  );
  return { lower, single, longerPhrases, longer };
}

/**
 * Words of which an indexed text holds one whenever it holds one of the phrases (each one-word
 * phrase and the last word of each longer one); null when a phrase is beyond ASCII or has no word.
 */
export function phraseNeeds(phrases: readonly string[]): string[] | null {
  const { lower, single, longer } = phraseParts(phrases);
  if (!lower.every(isAscii) || longer.some((words) => words.length === 0)) return null;
  return [...single, ...longer.map((words) => words[words.length - 1])];
}

/** A test of a text for any of the phrases as whole words. */
export function phraseTest(phrases: readonly string[]): (text: string) => boolean {
  const pattern = phrasePattern(phrases);
  const { lower, single, longerPhrases, longer } = phraseParts(phrases);
  if (!lower.every(isAscii)) return (text) => pattern.test(text);
  // A one-word phrase holds exactly when the word does; a longer one needs all its words first.
  const singles = wordList(single);
  // A longer phrase needs its last word first (a phrase without words needs nothing).
  const lastWords = longer.every((words) => words.length > 0)
    ? wordList(longer.map((words) => words[words.length - 1]))
    : null;
  const needs = longer.map(allOf);
  return (text) => {
    const index = wordIndex(text);
    if (index === null) return pattern.test(text);
    if (holdsListed(index, singles)) return true;
    if (lastWords !== null && !holdsListed(index, lastWords)) return false;
    for (let i = 0; i < longer.length; i += 1) {
      if (holdsEvery(index, needs[i]) && holdsPhrase(index.lower, longerPhrases[i])) return true;
    }
    return false;
  };
}

const isWordCode = (c: number): boolean =>
  (c >= 0x61 && c <= 0x7a) || (c >= 0x30 && c <= 0x39) || c === 0x5f;

/** Whether a lower-cased ASCII text holds a lower-case phrase with no word character either side. */
export function holdsPhrase(lower: string, phrase: string): boolean {
  const last = lower.length - phrase.length;
  for (
    let at = lower.indexOf(phrase);
    at >= 0;
    at = at < last ? lower.indexOf(phrase, at + 1) : -1
  ) {
    if (
      !isWordCode(lower.charCodeAt(at - 1)) &&
      !isWordCode(lower.charCodeAt(at + phrase.length))
    ) {
      return true;
    }
  }
  return false;
}
