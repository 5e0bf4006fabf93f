// Phrase tests by word lookups and plain searches answer as the whole-word pattern does.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { holdsPhrase, phrasePattern, phraseTest } from './wordPatterns';

const word = fc.constantFrom('a', 'ab', 'b', 'tax', 'form', 'tax-form', '5', 'pm', '18:00', 'x_');
const gap = fc.constantFrom(' ', '  ', '-', ':', '.', '', ', ', '\n', 'é', '_');
const phrase = fc.array(word, { minLength: 1, maxLength: 3 }).map((words) => words.join(' '));
const text = fc
  .array(
    fc.tuple(
      fc.oneof(
        word,
        word.map((w) => w.toUpperCase()),
      ),
      gap,
    ),
    { maxLength: 10 },
  )
  .map((parts) => parts.map(([w, g]) => w + g).join(''));

describe('phrase tests', () => {
  it('answer as the whole-word pattern', () => {
    fc.assert(
      fc.property(fc.array(phrase, { minLength: 1, maxLength: 4 }), text, (phrases, t) => {
        expect(phraseTest(phrases)(t)).toBe(phrasePattern(phrases).test(t));
      }),
      { numRuns: 500 },
    );
  });

  it.each([
    ['pay the tax form', 'tax form', true],
    ['pay the taxform', 'tax form', false],
    ['tax form_', 'tax form', false],
    ['a tax form-2', 'tax form', true],
    ['before 5 pm', 'before 5 pm', true],
    ['tax tax form', 'tax form', true],
    ['', 'tax', false],
  ])('%j holds %j as whole words: %s', (t, p, held) => {
    expect(holdsPhrase(t, p)).toBe(held);
  });
});
