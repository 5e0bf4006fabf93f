import fc from 'fast-check';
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

  it('a text holds a list exactly when one of its words is listed', () => {
    const word = fc.constantFrom<string>(
      'a',
      'b',
      'ab',
      'ba',
      'abc',
      'a_1',
      '1',
      'x',
      'mom',
      'moms',
    );
    const text = fc
      .array(fc.tuple(word, fc.constantFrom(' ', '-', '.', "'", '\n', '')), { maxLength: 8 })
      .map((parts) => parts.map(([w, gap]) => w + gap).join(''));
    fc.assert(
      fc.property(fc.array(word, { maxLength: 4 }), text, (listed, t) => {
        const list = wordList(listed);
        const words = t.split(/[^a-z0-9_]+/u);
        expect(holdsListed(index(t), list)).toBe(words.some((w) => listed.includes(w)));
      }),
      { numRuns: 300 },
    );
  });

  it('a text without an index may hold any list', () => {
    expect(mayHoldListed(null, wordList(['x']))).toBe(true);
  });
});
