import { describe, expect, it } from 'vitest';
import { aiQuadrantFromValue, normalizeClassificationResult } from './normalizeClassification';

describe('aiQuadrantFromValue', () => {
  it.each([
    [3, 3],
    ['Urgent & Important', 1],
    ['  SCHEDULE ', 2],
    ['urgent not important', 3],
    ['q4', 4],
    [5, null],
    [2.5, null],
    ['soon', null],
    [null, null],
  ])('%j gives %j', (value, quadrant) => {
    expect(aiQuadrantFromValue(value)).toBe(quadrant);
  });
});

describe('normalizeClassificationResult', () => {
  it('keeps usable items, cleans titles and fills defaults', () => {
    const result = normalizeClassificationResult({
      provider: 'gemini',
      model: 'm1',
      items: [
        { title: '- also Pay rent', quadrant: 'Urgent & Important', confidence: 'high' },
        { title: 'Call mom', quadrant: 2, confidence: 3, reason: ' family ', source_id: 2 },
        { title: 'Later', quadrant: 'soon' },
        { title: '  ', quadrant: 1 },
        'not an item',
        { title: 'Read', quadrant: 4, sourceId: 0, sourceText: '  from the capture ' },
      ],
    });
    expect(result).toEqual({
      provider: 'gemini',
      label: 'gemini',
      model: 'm1',
      items: [
        {
          title: 'Pay rent',
          quadrant: 1,
          confidence: 0.7,
          reason: 'Cloud provider classification.',
        },
        { title: 'Call mom', quadrant: 2, confidence: 1, reason: 'family', sourceId: 2 },
        {
          title: 'Read',
          quadrant: 4,
          confidence: 0.7,
          reason: 'Cloud provider classification.',
          sourceText: 'from the capture',
        },
      ],
    });
  });

  it.each([null, 'text', [1], { items: 'x' }])('reads %j as an empty result', (answer) => {
    expect(normalizeClassificationResult(answer)).toEqual({
      provider: '',
      label: 'AI provider',
      model: '',
      items: [],
    });
  });
});
