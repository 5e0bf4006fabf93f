import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { carryDates, dateLeads } from './carryDates';
import { extractDue } from './extractDue';
import { splitCapture } from './splitCapture';

const NOW = new Date(2026, 11, 16, 10, 0, 0);

// The segments of a capture with their own dates, then carried over.
function carried(capture: string, spans = splitCapture(capture)) {
  const fields = spans.map((span) => extractDue(span, NOW));
  return carryDates(fields, spans, capture, NOW).map((f) => [f.due, f.dueTime]);
}

describe('carryDates', () => {
  it.each([
    ['Call mom tomorrow and confirm the booking', [['2026-12-17'], ['2026-12-17']]],
    ['Call mom tomorrow, confirm the booking', [['2026-12-17'], [undefined]]],
    ['Tomorrow call mom, confirm the booking', [['2026-12-17'], ['2026-12-17']]],
    ['By Friday: call mom', [['2026-12-18']]],
    ['Call mom tomorrow. Confirm the booking', [['2026-12-17'], [undefined]]],
    [
      'Tomorrow call mom, pay rent, check the bank',
      [['2026-12-17'], ['2026-12-17'], ['2026-12-17']],
    ],
    ['Call mom tomorrow and then confirm the booking', [['2026-12-17'], ['2026-12-17']]],
  ])('%s', (capture, dates) => {
    expect(carried(capture).map(([due]) => [due])).toEqual(dates);
  });

  it('a carried time goes only to a segment without its own time', () => {
    const capture = 'Call mom tomorrow at 9 and pay rent and check the bank in the evening';
    expect(carried(capture)).toEqual([
      ['2026-12-17', '09:00'],
      ['2026-12-17', '09:00'],
      ['2026-12-17', undefined],
    ]);
  });

  it('a semicolon ends the carrying like a full stop', () => {
    const capture = 'Tomorrow call mom; confirm the booking';
    expect(carried(capture, ['Tomorrow call mom', 'confirm the booking'])).toEqual([
      ['2026-12-17', undefined],
      [undefined, undefined],
    ]);
  });

  it('a joined segment starting with "and" takes the date when nothing stands between', () => {
    const capture = 'Call mom tomorrow and feed the cat';
    expect(carried(capture, ['Call mom tomorrow', 'and feed the cat'])).toEqual([
      ['2026-12-17', undefined],
      ['2026-12-17', undefined],
    ]);
  });

  it('a span missing from the capture keeps its own fields and stops the carrying', () => {
    const capture = 'Tomorrow call mom, pay rent, check the bank';
    const spans = ['Tomorrow call mom', 'invented text', 'check the bank'];
    expect(carried(capture, spans)).toEqual([
      ['2026-12-17', undefined],
      [undefined, undefined],
      [undefined, undefined],
    ]);
  });

  it('an empty capture leaves the fields as they are', () => {
    const fields = [{ due: '2026-12-17' }, {}];
    expect(carryDates(fields, ['a', 'b'], '', NOW)).toEqual(fields);
  });

  it.each([
    ['Tomorrow call mom', true],
    ['call mom tomorrow', false],
    ['Friday at 3 call mom', true],
    ['call mom', false],
  ])('dateLeads(%s) is %s', (segment, leads) => {
    expect(dateLeads(segment, NOW)).toBe(leads);
  });

  it('a date goes over a comma to the next segment exactly when it leads its own', () => {
    const phrase = fc.constantFrom(
      ...['Call mom', 'tomorrow', 'Tomorrow call mom', 'pay rent', 'pay rent on Friday'],
      ...['Friday at 3pm', 'check the bank', 'next week', 'tonight pay rent', 'in 2 days'],
    );
    const capture = fc
      .array(fc.tuple(phrase, fc.constantFrom(', ', ' and ', '. ', ' ')), { maxLength: 8 })
      .map((parts) => parts.map(([text, gap]) => text + gap).join(''));
    fc.assert(
      fc.property(capture, (text) => {
        const spans = splitCapture(text);
        const own = spans.map((span) => extractDue(span, NOW));
        const result = carryDates(own, spans, text, NOW);
        // Each span found after the one before it (a span may repeat an earlier one).
        let start = text.indexOf(spans[0]);
        for (let i = 1; i < spans.length; i += 1) {
          const before = start + spans[i - 1].length;
          start = text.indexOf(spans[i], before);
          const gap = text.slice(before, start);
          if (gap.trim() !== ',' || !own[i - 1].due || own[i].due) continue;
          const leads = dateLeads(spans[i - 1], NOW);
          expect([spans[i], result[i].due]).toEqual([spans[i], leads ? own[i - 1].due : undefined]);
        }
      }),
      { numRuns: 300 },
    );
  });
});
