import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { tidyTitle } from './tidyTitle';
import { titlesAgree } from './titlesAgree';

describe('titlesAgree', () => {
  it.each([
    ['Call the dentist', 'Call the dentist', true],
    ['Buy milk', 'Call the dentist', false],
    ['Book dentist', 'Call the dentist about the checkup', true],
    ['Email landlord about rent', 'email the landlord', true],
    ['Pay rent', 'pay the rent tomorrow please', true],
    ['The and for', 'the and for', false],
    ['', 'Call the dentist', false],
    ['Renew passport', 'Renew the car insurance', true],
    ['Renew passport now', 'Renew the car insurance today', false],
  ])('%j and %j: %s', (a, b, agree) => {
    expect(titlesAgree(a, b)).toBe(agree);
  });

  // The words of a title read by the pattern alone (the plain-text reading is a shortcut).
  const STOP = new Set(
    'about after again also and anyone because before but can does for from have honestly into its need needs not off one ones only properly really should some someone that the this those to when which with without work worth'.split(
      ' ',
    ),
  );
  const plainWords = (text: string) =>
    (text.toLowerCase().match(/[\p{L}\p{N}-]+/gu) ?? []).filter(
      (word) => word.length >= 3 && !STOP.has(word),
    );
  function plainAgree(a: string, b: string): boolean {
    const wordsA = plainWords(a);
    if (a === b) return wordsA.length > 0;
    const wordsB = plainWords(b);
    if (wordsA.length === 0 || wordsB.length === 0) return false;
    const shared = wordsA.filter((word) => wordsB.includes(word)).length;
    return shared >= 2 || shared / Math.min(wordsA.length, wordsB.length) >= 0.5;
  }

  it('agrees as the plain word reading does', () => {
    const vocabulary = ['Call', 'mom', 'the', 'dentist', 'renew', 'passport', 'ÄRZT', '\u212aey'];
    const gaps = [' ', '-', "'", '.', 'é', '\u0130', ''];
    const title = fc
      .array(fc.tuple(fc.constantFrom(...vocabulary), fc.constantFrom(...gaps)), { maxLength: 6 })
      .map((parts) => parts.map(([word, gap]) => word + gap).join(''));
    const any = fc.oneof(title, fc.string({ maxLength: 20 }));
    fc.assert(
      fc.property(any, any, fc.boolean(), (a, b, same) => {
        expect(titlesAgree(a, same ? a : b)).toBe(plainAgree(a, same ? a : b));
      }),
      { numRuns: 500 },
    );
  });
});

describe('tidyTitle', () => {
  it.each([
    ['I really need to clean the garage but it is raining', 'Clean the garage'],
    ['clean the garage, but later', 'Clean the garage'],
    ['- i should probably call mom because it has been long', 'Call mom'],
    ['fix the sink so it stops dripping', 'Fix the sink'],
    ['buy paint or I might repaint later', 'Buy paint'],
    ['the team needs someone to  review   the PR', 'Review the PR'],
    ['I keep checking email whenever I work', 'Stop checking email'],
    ['i keep wasting time scrolling through Instagram', 'Stop scrolling through Instagram'],
    ['I keep checking email, it is bad', 'I keep checking email, it is bad'],
    ['sort photos at some point', 'Sort photos'],
    ['learn piano someday maybe', 'Learn piano'],
    ['also', 'Also'],
    ['   ', 'Untitled Task'],
    ['Soccer practice', 'Soccer practice'],
  ])('%j gives %j', (text, title) => {
    expect(tidyTitle(text)).toBe(title);
  });
});
