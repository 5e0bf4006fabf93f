import { describe, expect, it } from 'vitest';
import { buildIndex, type WordIndex } from './wordIndex';
import { holdsListed, mayHoldListed, wordList } from './wordLists';

const index = (text: string): WordIndex => buildIndex(text) as WordIndex;

describe('word lists', () => {
  it.each([
    ['Call Mom tomorrow', ['mom', 'dad'], true],
    ['call mommy', ['mom', 'dad'], false],
    ['pay the bill', ['bill', 'bill'], true],
    ['', ['bill'], false],
    ['5pm', ['pm'], false],
  ])('%j holds a word of %j: %s', (text, words, held) => {
    expect(holdsListed(index(text), wordList(words))).toBe(held);
  });

  it('a list registered after a text was looked up is still answered', () => {
    const text = index('renew the passport');
    expect(holdsListed(text, wordList(['visa']))).toBe(false);
    expect(holdsListed(text, wordList(['passport']))).toBe(true);
  });

  it('a text without an index may hold any list', () => {
    expect(mayHoldListed(null, wordList(['x']))).toBe(true);
  });
});
