import { describe, expect, it } from 'vitest';
import { captureCoverageTest } from './captureCoverage';
import { itemSourceTexts, pickSegments } from './pickSegments';

const CAPTURE = 'Call the dentist about Zoë’s check-up\nPay rent and email the landlord';

describe('captureCoverageTest', () => {
  const covered = captureCoverageTest(CAPTURE);
  it.each([
    ['call the dentist', true],
    ['Call the dent', true],
    ['zoe check up', true],
    ['pay rent email landlord tomorrow', true],
    ['pay rent tomorrow', false],
    ['buy milk', false],
    ['!!!', false],
    ['', false],
  ])('%j passes: %s', (text, passes) => {
    expect(covered(text)).toBe(passes);
  });
});

describe('pickSegments', () => {
  const candidates = ['Call the dentist', 'Pay rent', 'email the landlord'];
  it('takes the answer’s own segments first', () => {
    expect(pickSegments(candidates, { segments: ['a', 'b'], items: [] }, CAPTURE)).toEqual([
      'a',
      'b',
    ]);
  });

  it('takes the items’ source texts when every one comes from the capture', () => {
    const items = [
      { sourceText: ' Call the dentist ' },
      { source_text: 'Pay rent and email the landlord' },
    ];
    expect(pickSegments(candidates, { segments: [], items }, CAPTURE)).toEqual([
      'Call the dentist',
      'Pay rent and email the landlord',
    ]);
  });

  it.each([
    ['no items', []],
    ['an item without source text', [{ sourceText: 'Pay rent' }, { title: 'x' }]],
    ['an invented source text', [{ sourceText: 'Pay rent' }, { sourceText: 'Buy a boat' }]],
    ['a non-object item', [{ sourceText: 'Pay rent' }, null]],
  ])('falls back to the candidates with %s', (_name, items) => {
    expect(itemSourceTexts(items, CAPTURE)).toEqual([]);
    expect(pickSegments(candidates, { items }, CAPTURE)).toBe(candidates);
  });
});
