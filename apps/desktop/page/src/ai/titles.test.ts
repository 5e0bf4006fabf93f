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
