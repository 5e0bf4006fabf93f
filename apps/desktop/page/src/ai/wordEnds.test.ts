import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { wordEnds } from './wordEnds';

// Every word and run of a text from either end, as the plain split gives them.
function readAll(text: string) {
  const words = wordEnds(text);
  const n = text.split(/\s+/u).length;
  return {
    fromStart: Array.from({ length: n + 1 }, (_, i) => words.fromStart(i)),
    fromEnd: Array.from({ length: n + 1 }, (_, i) => words.fromEnd(i + 1)),
    heads: Array.from({ length: n }, (_, k) => words.head(k + 1)),
    tails: Array.from({ length: n }, (_, k) => words.tail(k + 1)),
  };
}

function plain(text: string) {
  const words = text.split(/\s+/u);
  return {
    fromStart: [...words, undefined],
    fromEnd: [...[...words].reverse(), undefined],
    heads: words.map((_, k) => words.slice(0, k + 1).join(' ')),
    tails: words.map((_, k) => words.slice(words.length - k - 1).join(' ')),
  };
}

describe('wordEnds', () => {
  it.each(['', 'a', 'call mom tomorrow', 'pay\u00a0rent  now', 'x\ty\nz'])('%j', (text) => {
    expect(readAll(text)).toEqual(plain(text));
  });

  it('reads what the plain split gives, in either order of asking', () => {
    const words = ['a', 'call', 'mom', 'Friday,', '5pm', '😀', 'ſo'];
    const gaps = [' ', ' ', ' ', '  ', '\t', '\n', '\u00a0', '\u3000'];
    const text = fc
      .array(fc.tuple(fc.constantFrom(...words), fc.constantFrom(...gaps)), { maxLength: 8 })
      .map((parts) =>
        parts
          .map(([word, gap]) => word + gap)
          .join('')
          .trim(),
      );
    fc.assert(
      fc.property(
        fc.oneof(
          text,
          fc.string({ maxLength: 16 }).map((t) => t.trim()),
        ),
        (t) => {
          expect(readAll(t)).toEqual(plain(t));
          // Asked from the end first, then from the start.
          const ends = wordEnds(t);
          const n = t.split(/\s+/u).length;
          expect(ends.tail(n)).toBe(plain(t).tails[n - 1]);
          expect(ends.head(1)).toBe(plain(t).heads[0]);
        },
      ),
      { numRuns: 500 },
    );
  });
});
