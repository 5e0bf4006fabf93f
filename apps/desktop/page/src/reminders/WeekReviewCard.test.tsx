import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { WeekReviewCard } from './WeekReviewCard';
import type { WeekReviewStats } from './weekReview';

const stats = (fields: Partial<WeekReviewStats>): WeekReviewStats => ({
  weekKey: '2025-W11',
  thisWeekCount: 0,
  priorWeekCount: 0,
  splitWeek: 'this',
  splitCounts: [0, 0, 0, 0],
  insight: '',
  ...fields,
});

afterEach(cleanup);

describe('WeekReviewCard', () => {
  it("shows the counts, last week's split by quadrant and the insight", () => {
    const onDismiss = vi.fn();
    render(
      <WeekReviewCard
        stats={stats({
          priorWeekCount: 4,
          splitWeek: 'prior',
          splitCounts: [3, 1, 0, 0],
          insight: 'Most of it was urgent.',
        })}
        onDismiss={onDismiss}
      />,
    );
    const card = screen.getByRole('region', { name: 'Week in review' });
    expect(card.querySelector('.week-review-counts')!.textContent).toBe(
      'This week: 0 done · Last week: 4 done',
    );
    expect(card.querySelector('.week-review-split-label')!.textContent).toBe(
      'Last week by quadrant',
    );
    const quadrants = [...card.querySelectorAll('.week-review-quadrant')];
    expect(quadrants.map((q) => q.textContent)).toEqual([
      'Q1 Do First: 3',
      'Q2 Schedule: 1',
      'Q3 Delegate: 0',
      'Q4 Eliminate: 0',
    ]);
    expect(quadrants[1].querySelector('.quadrant-glyph')!.getAttribute('data-lit')).toBe('2');
    expect(card.querySelector('.week-review-insight')!.textContent).toBe('Most of it was urgent.');
    const dismiss = screen.getByRole('button', { name: 'Dismiss week in review' });
    expect(dismiss.getAttribute('title')).toBe('Dismiss until next week');
    fireEvent.click(dismiss);
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  it('says so when nothing was finished', () => {
    render(<WeekReviewCard stats={stats({})} onDismiss={() => undefined} />);
    expect(document.querySelector('.week-review-split')!.textContent).toBe(
      'Nothing completed this week or last week yet.',
    );
    expect(document.querySelector('.week-review-insight')).toBeNull();
  });
});
