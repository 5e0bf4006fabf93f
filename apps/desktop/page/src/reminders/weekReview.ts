import { doneTime, isDoneTask, parseInstant, type Task } from '@quillmark/core';
import { translate, type TranslateFn } from '../texts';

export interface WeekReviewStats {
  weekKey: string;
  thisWeekCount: number;
  priorWeekCount: number;
  splitWeek: 'this' | 'prior';
  /** Completed tasks of the split week in quadrants 1, 2, 3 and 4. */
  splitCounts: [number, number, number, number];
  insight: string;
}

const DAY_MS = 86_400_000;

const weekdayFromMonday = (utcDate: Date): number => (utcDate.getUTCDay() + 6) % 7;

function thursdayOf(utcDate: Date): Date {
  return new Date(utcDate.getTime() + (3 - weekdayFromMonday(utcDate)) * DAY_MS);
}

/** The ISO week of a local calendar date, as "2025-W02"; empty for an invalid date. */
export function isoWeekKey(date: Date = new Date()): string {
  if (!(date instanceof Date) || Number.isNaN(date.getTime())) return '';
  const thursday = thursdayOf(
    new Date(Date.UTC(date.getFullYear(), date.getMonth(), date.getDate())),
  );
  const year = thursday.getUTCFullYear();
  const firstThursday = thursdayOf(new Date(Date.UTC(year, 0, 4)));
  const week = 1 + Math.round((thursday.getTime() - firstThursday.getTime()) / (7 * DAY_MS));
  return `${year}-W${String(week).padStart(2, '0')}`;
}

// The done time of each task object, read once while its text stays: the stats follow every
// change of the list, and years of completed tasks do not change.
const doneMoments = new WeakMap<object, { text: string; moment: number | undefined }>();

function doneMoment(task: Partial<Task>): number | undefined {
  const text = doneTime(task);
  const known = doneMoments.get(task);
  if (known?.text === text) return known.moment;
  const moment = text === '' ? undefined : parseInstant(text)?.getTime();
  doneMoments.set(task, { text, moment });
  return moment;
}

function localMidnight(date: Date, dayOffset: number): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + dayOffset).getTime();
}

export function weekInReviewStats(
  tasks: readonly Partial<Task>[],
  now: Date = new Date(),
  t: TranslateFn = translate,
): WeekReviewStats {
  const mondayOffset = -((now.getDay() + 6) % 7);
  const start = localMidnight(now, mondayOffset);
  const end = localMidnight(now, mondayOffset + 7);
  const priorStart = localMidnight(now, mondayOffset - 7);
  const thisWeek: Partial<Task>[] = [];
  const priorWeek: Partial<Task>[] = [];
  // Only counts are taken, so the completed tasks need no sorting.
  for (const task of tasks) {
    if (!isDoneTask(task)) continue;
    const moment = doneMoment(task);
    if (moment === undefined || Number.isNaN(moment)) continue;
    if (moment >= start && moment < end) thisWeek.push(task);
    else if (moment >= priorStart && moment < start) priorWeek.push(task);
  }
  const splitWeek = thisWeek.length > 0 || priorWeek.length === 0 ? 'this' : 'prior';
  const counted = splitWeek === 'this' ? thisWeek : priorWeek;
  const splitCounts: [number, number, number, number] = [0, 0, 0, 0];
  for (const task of counted) {
    const quadrant = Number(task.quadrant);
    if (quadrant >= 1 && quadrant <= 4 && Number.isInteger(quadrant))
      splitCounts[quadrant - 1] += 1;
  }
  const [urgent, important] = splitCounts;
  const insight = urgent >= 3 && urgent >= 3 * important ? t('weekReview.insightUrgent') : '';
  return {
    weekKey: isoWeekKey(now),
    thisWeekCount: thisWeek.length,
    priorWeekCount: priorWeek.length,
    splitWeek,
    splitCounts,
    insight,
  };
}

/** Whether the card is due: something was completed and it was not dismissed this week. */
export function shouldShowWeekReview(
  storedWeekKey: string | null | undefined,
  stats: WeekReviewStats,
): boolean {
  if (stats.thisWeekCount === 0 && stats.priorWeekCount === 0) return false;
  return stats.weekKey !== (storedWeekKey ?? '');
}
