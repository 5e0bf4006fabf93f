import { normalizeTask } from '@quillmark/core';
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { readWeekInReviewWeek, writeWeekInReviewWeek } from '../settings/pageFlags';
import { useWeekReview } from './useWeekReview';

const doneOn = (date: Date) =>
  normalizeTask({
    title: 'x',
    completed: true,
    status: 'completed',
    completedAt: date.toISOString(),
  });

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2025, 2, 12, 10));
  localStorage.clear();
});
afterEach(() => vi.useRealTimers());

describe('useWeekReview', () => {
  it('shows once loaded, stays away after dismissal for that week, opens on request', () => {
    const tasks = [doneOn(new Date(2025, 2, 11, 9))];
    const { result, rerender } = renderHook(
      ({ loaded }) => useWeekReview(tasks, '2025-03-12', loaded),
      {
        initialProps: { loaded: false },
      },
    );
    expect(result.current.shown).toBe(false);
    rerender({ loaded: true });
    expect(result.current.shown).toBe(true);
    act(() => result.current.dismissWeekReview());
    expect(result.current.shown).toBe(false);
    expect(readWeekInReviewWeek()).toBe('2025-W11');
    rerender({ loaded: true });
    expect(result.current.shown).toBe(false);
    act(() => result.current.openWeekReview());
    expect(result.current.shown).toBe(true);
  });

  it('comes back in a later week', () => {
    writeWeekInReviewWeek('2025-W10');
    const tasks = [doneOn(new Date(2025, 2, 5, 9))];
    const { result } = renderHook(() => useWeekReview(tasks, '2025-03-12', true));
    expect(result.current.stats.priorWeekCount).toBe(1);
    expect(result.current.shown).toBe(true);
  });
});
