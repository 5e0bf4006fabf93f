import { normalizeTask } from '@quillmark/core';
import { describe, expect, it } from 'vitest';
import { isoWeekKey, shouldShowWeekReview, weekInReviewStats } from './weekReview';

// Wednesday 12 March 2025, local time; its week starts on Monday 10 March.
const NOW = new Date(2025, 2, 12, 15, 0);

function done(quadrant: number, completedAt: Date | string) {
  return normalizeTask({
    title: 'Done',
    quadrant,
    completed: true,
    status: 'completed',
    completedAt: typeof completedAt === 'string' ? completedAt : completedAt.toISOString(),
  });
}

const thisWeek = (q: number) => done(q, new Date(2025, 2, 10, 0, 0));
const lastWeek = (q: number) => done(q, new Date(2025, 2, 9, 23, 59));

describe('isoWeekKey', () => {
  it.each([
    [new Date(2021, 0, 1), '2020-W53'],
    [new Date(2024, 11, 30), '2025-W01'],
    [new Date(2025, 0, 6), '2025-W02'],
    [new Date(2025, 2, 12), '2025-W11'],
    [new Date(2026, 11, 31), '2026-W53'],
    [new Date(Number.NaN), ''],
  ])('%s is %s', (date, key) => {
    expect(isoWeekKey(date)).toBe(key);
  });
});

describe('weekInReviewStats', () => {
  it('counts this week from Monday 00:00 and the seven days before it', () => {
    const stats = weekInReviewStats(
      [
        thisWeek(1),
        thisWeek(2),
        lastWeek(3),
        done(4, new Date(2025, 2, 3, 0, 0)), // Monday of last week
        done(4, new Date(2025, 2, 2, 23, 59)), // two weeks ago
        done(4, 'not a time'),
        normalizeTask({ title: 'Open', quadrant: 1 }),
      ],
      NOW,
    );
    expect(stats).toEqual({
      weekKey: '2025-W11',
      thisWeekCount: 2,
      priorWeekCount: 2,
      splitWeek: 'this',
      splitCounts: [1, 1, 0, 0],
      insight: '',
    });
  });

  it("shows last week's split when nothing was finished this week", () => {
    const stats = weekInReviewStats([lastWeek(1), lastWeek(1), lastWeek(2), lastWeek(4)], NOW);
    expect(stats.splitWeek).toBe('prior');
    expect(stats.splitCounts).toEqual([2, 1, 0, 1]);
  });

  it('follows a done time changed in a task it counted before', () => {
    const task = lastWeek(2);
    expect(weekInReviewStats([task, thisWeek(1)], NOW).priorWeekCount).toBe(1);
    task.completedAt = new Date(2025, 2, 11, 8).toISOString();
    expect(weekInReviewStats([task, thisWeek(1)], NOW)).toMatchObject({
      thisWeekCount: 2,
      priorWeekCount: 0,
      splitCounts: [1, 1, 0, 0],
    });
  });

  it.each([
    [3, 1, true],
    [3, 0, true],
    [3, 2, false],
    [2, 0, false],
  ])('urgent %i and important %i: insight %s', (urgent, important, shown) => {
    const tasks = [
      ...Array.from({ length: urgent }, () => thisWeek(1)),
      ...Array.from({ length: important }, () => thisWeek(2)),
    ];
    expect(weekInReviewStats(tasks, NOW).insight !== '').toBe(shown);
  });
});

describe('shouldShowWeekReview', () => {
  const inWeek = (now: Date, tasks: ReturnType<typeof done>[]) => weekInReviewStats(tasks, now);
  const w10 = new Date(2025, 2, 5, 12);
  const w11 = new Date(2025, 2, 12, 12);

  it('stays away for the week it was dismissed in and returns the week after', () => {
    const doneInW10 = [done(2, new Date(2025, 2, 4, 9))];
    expect(shouldShowWeekReview('', inWeek(w10, doneInW10))).toBe(true);
    expect(shouldShowWeekReview(null, inWeek(w10, doneInW10))).toBe(true);
    expect(shouldShowWeekReview('2025-W10', inWeek(w10, doneInW10))).toBe(false);
    expect(shouldShowWeekReview('2025-W10', inWeek(w11, doneInW10))).toBe(true);
  });

  it('never shows when nothing was finished in either week', () => {
    expect(shouldShowWeekReview('', inWeek(w11, []))).toBe(false);
    expect(shouldShowWeekReview('2025-W10', inWeek(w11, [done(1, new Date(2025, 1, 1))]))).toBe(
      false,
    );
  });
});
