import { describe, expect, it } from 'vitest';
import { coachingText, needsReviewStatus } from './coachingText';

const none = { unsortedCount: 0, rejectedCount: 0 };

describe('coachingText', () => {
  it('speaks of drafts, balance, dates and the date hint', () => {
    const items = [{ quadrant: 1, due: '2026-12-18' }, { quadrant: 2, due: '' }, { quadrant: 4 }];
    expect(coachingText('Gemini', items, none, 'drafted')).toBe(
      'AI coaching: drafted 3 tasks with Gemini. Balance: Do First 1, Schedule 1, Delegate 0, Eliminate 1. 1 date added. Check the date chips when timing is approximate.',
    );
  });

  it('says task for one item and picks the first hint that applies', () => {
    expect(
      coachingText('OpenAI', [{ quadrant: null }], { unsortedCount: 1, rejectedCount: 2 }, ' '),
    ).toBe(
      'AI coaching: added 1 task with OpenAI. Balance: Do First 0, Schedule 0, Delegate 0, Eliminate 0. 1 task not sorted by the AI; 2 invalid extra items ignored. Choose a quadrant for each unsorted task before adding.',
    );
    expect(
      coachingText('X', [{ quadrant: 3 }], { unsortedCount: 0, rejectedCount: 1 }, 'added'),
    ).toContain('1 invalid extra item ignored. Review the titles before relying on them.');
    expect(coachingText('X', [{ quadrant: 3 }], none, 'added')).toMatch(
      /Eliminate 0\. Review the quadrant balance and adjust anything that feels off\.$/,
    );
  });

  it.each([
    ['1 task not sorted by the AI', true],
    ['Cloud classification FAILED', true],
    ['The answer was incomplete', true],
    ['2 invalid extra items ignored', true],
    ['AI coaching: drafted 2 tasks', false],
  ])('%j forces review: %j', (status, forced) => {
    expect(needsReviewStatus(status)).toBe(forced);
  });
});
