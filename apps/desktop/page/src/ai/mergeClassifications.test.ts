import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { carryDates } from './carryDates';
import { extractDue } from './extractDue';
import { cleanTaskLine } from './lineCleaning';
import {
  MISMATCHED_REASON,
  NO_CLASSIFICATION_REASON,
  mergeClassifications,
  unsortedDraft,
} from './mergeClassifications';
import { splitCapture } from './splitCapture';

const NOW = new Date(2026, 11, 16, 10, 0, 0);
const SEGMENTS = ['Call the dentist', 'Pay rent tomorrow', 'Water the plants'];
const CAPTURE = SEGMENTS.join('\n');
const item = (title: string, quadrant: number, sourceId?: number) => ({
  title,
  quadrant,
  confidence: 0.7,
  reason: 'r',
  ...(sourceId === undefined ? {} : { sourceId }),
});
const merge = (items: unknown, options = {}) =>
  mergeClassifications(SEGMENTS, items, {
    capture: CAPTURE,
    provider: 'gemini',
    model: 'm',
    referenceDate: NOW,
    guardrails: false,
    ...options,
  });
const summary = (result: ReturnType<typeof merge>) => ({
  titles: result.items.map((d) => [d.sourceId, d.title, d.quadrant]),
  unsorted: result.unsortedCount,
  rejected: result.rejectedCount,
  mismatched: result.mismatchedCount,
});

describe('mergeClassifications', () => {
  it('matches items without ids by order when the counts agree, rejecting none', () => {
    const result = merge([
      item('Call dentist', 2),
      item('Pay the rent', 1),
      item('Water plants', 4),
    ]);
    expect(summary(result)).toEqual({
      titles: [
        [1, 'Call dentist', 2],
        [2, 'Pay the rent', 1],
        [3, 'Water plants', 4],
      ],
      unsorted: 0,
      rejected: 0,
      mismatched: 0,
    });
    expect(result.items[1]).toMatchObject({
      due: '2026-12-17',
      originalText: 'Pay rent tomorrow',
      provider: 'gemini',
      model: 'm',
      unsorted: false,
    });
    expect(result.sourceCount).toBe(3);
    expect(result.providerItemCount).toBe(3);
  });

  it('files items by id whatever their order', () => {
    const result = merge([
      item('Water plants', 4, 3),
      item('Call dentist', 2, 1),
      item('Pay the rent', 1, 2),
    ]);
    expect(summary(result).titles).toEqual([
      [1, 'Call dentist', 2],
      [2, 'Pay the rent', 1],
      [3, 'Water plants', 4],
    ]);
  });

  it('a duplicate, an unknown and a missing id: the first keeps its segment, the rest are rejected', () => {
    const result = merge([
      item('Call dentist', 2, 1),
      item('Call the dentist again', 1, 1),
      item('Something else', 1, 9),
      item('Water plants', 4, 3),
      item('No id at all', 4),
    ]);
    expect(summary(result)).toEqual({
      titles: [
        [1, 'Call dentist', 2],
        [2, 'Pay rent tomorrow', null],
        [3, 'Water plants', 4],
      ],
      unsorted: 1,
      rejected: 3,
      mismatched: 0,
    });
    expect(result.items[1]).toMatchObject({ unsorted: true, reason: NO_CLASSIFICATION_REASON });
  });

  it('a mismatched title becomes an unsorted draft', () => {
    const result = merge([
      item('Call dentist', 2, 1),
      item('Buy milk', 1, 2),
      item('Water plants', 4, 3),
    ]);
    expect(summary(result)).toMatchObject({ unsorted: 1, rejected: 0, mismatched: 1 });
    expect(result.items[1]).toMatchObject({
      title: 'Pay rent tomorrow',
      quadrant: null,
      unsorted: true,
      confidence: 0,
      reason: MISMATCHED_REASON,
      due: '2026-12-17',
      provider: '',
    });
  });

  it('a matching source text accepts a title that does not agree', () => {
    const result = merge([{ ...item('Handle it', 1, 2), sourceText: '- Pay rent tomorrow' }]);
    expect(result.items[1]).toMatchObject({
      title: 'Handle it',
      quadrant: 1,
      sourceText: '- Pay rent tomorrow',
    });
  });

  it.each([
    ['fewer items than segments', [item('Call dentist', 2), item('Pay the rent', 1)], 2],
    ['more items than segments', [1, 2, 3, 4].map(() => item('Call dentist', 2)), 4],
  ])('without ids, %s leaves every segment unsorted', (_name, items, rejected) => {
    const result = merge(items);
    expect(summary(result)).toMatchObject({ unsorted: 3, rejected, mismatched: 0 });
  });

  it('drops empty entries and rows whose title is empty', () => {
    const result = mergeClassifications(
      ['  ', '', 'Call the dentist'],
      [null, {}, item('Call dentist', 2)],
      {
        referenceDate: NOW,
      },
    );
    expect(result.sourceCount).toBe(1);
    expect(result.providerItemCount).toBe(3);
    expect(result.items[0]).toMatchObject({ sourceId: 1, quadrant: 2, provider: '', model: '' });
  });

  it('runs the guardrails unless told not to', () => {
    const items = [item('Call dentist', 3), item('Pay the rent', 1), item('Water plants', 4)];
    expect(merge(items, { guardrails: true }).items[0].quadrant).toBe(2);
    expect(merge(items, { guardrails: false }).items[0].quadrant).toBe(3);
  });

  it('the urgent window uses the carried date of the segment', () => {
    const segments = ['Next Monday call the bank', 'confirm the booking'];
    const result = mergeClassifications(
      segments,
      [item('Call the bank', 1), item('Confirm booking', 1)],
      { capture: 'Next Monday call the bank and confirm the booking', referenceDate: NOW },
    );
    expect(result.items.map((d) => [d.due, d.quadrant])).toEqual([
      ['2026-12-21', 2],
      ['2026-12-21', 2],
    ]);
  });

  it('unsortedDraft tidies the title and reads the date of its own text', () => {
    expect(
      unsortedDraft('I really need to clean the garage but it is raining tomorrow', 4, 'x', NOW),
    ).toEqual({
      title: 'Clean the garage',
      quadrant: null,
      unsorted: true,
      confidence: 0,
      reason: 'x',
      provider: '',
      model: '',
      originalText: 'I really need to clean the garage but it is raining tomorrow',
      due: '2026-12-17',
      sourceId: 4,
    });
  });
});

describe('mergeClassifications reading each text once', () => {
  const phrases = ['Call mom', 'tomorrow', 'pay rent', 'Friday at 3pm', 'and', 'then', 'next week'];
  phrases.push('remind me', 'at 9:30', 'this evening', 'in 20 minutes');
  const gaps = [' ', ', ', '. ', ' and ', '\n', '; '];
  const capture = fc
    .array(fc.tuple(fc.constantFrom(...phrases), fc.constantFrom(...gaps)), { maxLength: 10 })
    .map((parts) => parts.map(([phrase, gap]) => phrase + gap).join(''));

  it('gives the dates each segment reads alone, carried over as alone', () => {
    fc.assert(
      fc.property(capture, (text) => {
        const segments = splitCapture(text);
        const items = segments.map((segment, index) => item(segment, 3, index + 1));
        const result = mergeClassifications(segments, items, { capture: text, referenceDate: NOW });
        const titles = segments.map(cleanTaskLine).filter((title) => title !== '');
        const alone = carryDates(
          titles.map((title) => extractDue(title, NOW)),
          segments.filter((segment) => cleanTaskLine(segment) !== ''),
          text,
          NOW,
        );
        const dates = result.items.map(({ due, dueTime, reminderEnabled, reminderAt }) =>
          JSON.parse(JSON.stringify({ due, dueTime, reminderEnabled, reminderAt })),
        );
        expect(dates).toEqual(alone);
      }),
      { numRuns: 200 },
    );
  });

  it('keeps the key order of a draft', () => {
    const [draft] = mergeClassifications(
      ['Pay rent tomorrow at 5pm, remind me'],
      [{ ...item('Pay rent', 3, 1), sourceText: 'Pay rent tomorrow at 5pm, remind me' }],
      { capture: 'Pay rent tomorrow at 5pm, remind me', referenceDate: NOW },
    ).items;
    expect(Object.keys(draft)).toEqual([
      ...['title', 'quadrant', 'unsorted', 'confidence', 'reason', 'sourceText', 'due'],
      ...['dueTime', 'reminderEnabled', 'reminderAt', 'sourceId', 'originalText', 'provider'],
      'model',
    ]);
  });
});
