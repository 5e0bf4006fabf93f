import type { Task } from '@quillmark/core';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { readWeekInReviewWeek, writeWeekInReviewWeek } from '../settings/pageFlags';
import { useTranslator } from '../texts';
import { shouldShowWeekReview, weekInReviewStats, type WeekReviewStats } from './weekReview';

export interface WeekReviewState {
  stats: WeekReviewStats;
  shown: boolean;
  /** Shows the card whatever the week (the Done list's button). */
  openWeekReview: () => void;
  /** Hides the card until a later week. */
  dismissWeekReview: () => void;
}

/**
 * The week-in-review card's state. `today` is the local date the frame re-reads every
 * minute; `loaded` turns true once the first folder opening has finished.
 */
export function useWeekReview(
  tasks: readonly Task[],
  today: string,
  loaded: boolean,
): WeekReviewState {
  const { t } = useTranslator();
  // today stands for the clock: the stats follow the local date.
  const stats = useMemo(() => weekInReviewStats(tasks, new Date(), t), [tasks, today, t]);
  const [shown, setShown] = useState(false);

  useEffect(() => {
    if (loaded && shouldShowWeekReview(readWeekInReviewWeek(), stats)) setShown(true);
  }, [loaded, stats]);

  const openWeekReview = useCallback(() => setShown(true), []);
  const dismissWeekReview = useCallback(() => {
    writeWeekInReviewWeek(stats.weekKey);
    setShown(false);
  }, [stats.weekKey]);

  return { stats, shown, openWeekReview, dismissWeekReview };
}
