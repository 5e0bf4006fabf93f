// The line cleaners skip their patterns when the first character cannot start them; they give
// what the patterns alone give.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { cleanTaskLine, stripListMarker } from './lineCleaning';

const plainStrip = (text: string): string =>
  text
    .trim()
    .replace(/^[-*]\s+/u, '')
    .replace(/^\d+[.)]\s+/u, '')
    .trim();
const plainClean = (text: string): string =>
  plainStrip(text).replace(/^(?:also|plus|then)\s+/iu, '');

const pieces = ['- ', '* ', '-', '1. ', '12) ', '3.', ' ', '\u00a0', 'also ', 'PLUS ', 'Then'];
const words = ['call mom', 'ſo', 'Also', 'then\t', '\u212aey', 'x', '', '- 2. also pay'];
const line = fc
  .array(fc.constantFrom(...pieces, ...words), { maxLength: 6 })
  .map((parts) => parts.join(''));

describe('line cleaning', () => {
  it.each([
    ['- 1. also call mom', 'call mom'],
    ['* Then pay rent', 'pay rent'],
    ['12) plus\u00a0book', 'book'],
    ['-call mom', '-call mom'],
    ['', ''],
  ])('%j becomes %j', (text, cleaned) => {
    expect(cleanTaskLine(text)).toBe(cleaned);
  });

  it('gives what the patterns alone give', () => {
    fc.assert(
      fc.property(fc.oneof(line, fc.string({ maxLength: 12 })), (text) => {
        expect(stripListMarker(text)).toBe(plainStrip(text));
        expect(cleanTaskLine(text)).toBe(plainClean(text));
      }),
      { numRuns: 500 },
    );
  });
});
