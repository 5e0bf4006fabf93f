// The one-pass reading of a line gives what the plain patterns give.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { lineHolds } from './lineHolds';

function byPatterns(text: string) {
  if (/[^\x00-\x7f]/u.test(text)) {
    return { date: true, sentenceEnd: true, comma: true, and: true, then: true, also: true };
  }
  return {
    date: /day|tonight|tomorrow|weekend|month/i.test(text),
    sentenceEnd: /[.!?]/u.test(text),
    comma: text.includes(','),
    and: /\band\b/i.test(text),
    then: /\b(?:then|plus)\b/i.test(text),
    also: /\balso\b/i.test(text),
  };
}

const word = fc.constantFrom(
  ...['and', 'AND', 'band', 'and_', 'then', 'Then', 'thens', 'plus', 'PLUS', 'also', 'alsO'],
  ...['Monday', 'tonight', 'MONTH', 'call', 'x', '3', 'é', 'ſ'],
);
const gap = fc.constantFrom(' ', ', ', '. ', '!', '?', '-', "'", '', '\t', ':');
const line = fc
  .array(fc.tuple(word, gap), { maxLength: 10 })
  .map((parts) => parts.map(([w, g]) => w + g).join(''));

describe('lineHolds', () => {
  it('reads a line as the plain patterns do', () => {
    fc.assert(
      fc.property(fc.oneof(line, fc.string({ maxLength: 30 })), (text) => {
        expect(lineHolds(text)).toEqual(byPatterns(text));
      }),
      { numRuns: 1000 },
    );
  });

  it.each([
    ['Call mom and pay rent', { and: true, then: false, comma: false }],
    ['Call mom, then pay rent.', { and: false, then: true, comma: true, sentenceEnd: true }],
    ['Brand new Plus', { and: false, then: true }],
    ['also_ALSO', { also: false }],
  ])('%j', (text, held) => {
    expect(lineHolds(text)).toMatchObject(held);
  });
});
