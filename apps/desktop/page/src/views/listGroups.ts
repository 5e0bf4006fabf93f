import {
  addDaysToDate,
  doneTime,
  isDateText,
  localDate,
  parseInstant,
  type DueBucket,
  type Task,
} from '@quillmark/core';
import type { Translator } from '../texts';
import { localMidnight } from './dateLabels';

export interface TaskGroup<T> {
  key: string;
  label: string;
  tasks: T[];
}

const DUE_BUCKETS: readonly { bucket: DueBucket; labelKey: string }[] = [
  { bucket: 'overdue', labelKey: 'day.overdue' },
  { bucket: 'today', labelKey: 'day.today' },
  { bucket: 'tomorrow', labelKey: 'day.tomorrow' },
  { bucket: 'next_7_days', labelKey: 'day.next7Days' },
];

const dueSortText = (task: Partial<Task>): string => `${task.due ?? ''} ${task.dueTime || '99:99'}`;

/** The Due list's groups in their fixed order, each sorted by due date and time; none empty. */
export function dueGroups<T extends Partial<Task> & { dueBucket?: string }>(
  tasks: readonly T[],
  { t }: Pick<Translator, 't'>,
): TaskGroup<T>[] {
  return DUE_BUCKETS.map(({ bucket, labelKey }) => ({
    key: bucket,
    label: t(labelKey),
    tasks: tasks
      .filter((task) =>
        bucket === 'next_7_days'
          ? !DUE_BUCKETS.some((b) => b.bucket !== 'next_7_days' && b.bucket === task.dueBucket)
          : task.dueBucket === bucket,
      )
      .map((task, index) => ({ task, index, text: dueSortText(task) }))
      .sort((a, b) => (a.text < b.text ? -1 : a.text > b.text ? 1 : a.index - b.index))
      .map(({ task }) => task),
  })).filter((group) => group.tasks.length > 0);
}

function formatter(locale: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  try {
    return new Intl.DateTimeFormat(locale, options);
  } catch {
    return new Intl.DateTimeFormat('en-US', options);
  }
}

/** The heading of one day of the Done list. */
export function doneDayLabel(day: string, today: string, { t, locale }: Translator): string {
  if (day === today) return t('day.today');
  if (isDateText(today) && day === addDaysToDate(today, -1)) return t('day.yesterday');
  const date = localMidnight(day);
  if (!date) return t('day.earlier');
  const sameYear = day.slice(0, 4) === today.slice(0, 4);
  return formatter(
    locale,
    sameYear
      ? { weekday: 'short', month: 'short', day: '2-digit' }
      : { year: 'numeric', month: 'short', day: '2-digit' },
  ).format(date);
}

/** The Done list by local day of completion, groups in order of first appearance. */
export function doneGroups<T extends Partial<Task>>(
  tasks: readonly T[],
  today: string,
  translator: Translator,
): TaskGroup<T>[] {
  const groups = new Map<string, TaskGroup<T>>();
  for (const task of tasks) {
    const when = parseInstant(doneTime(task));
    const day = when ? localDate(when) : '';
    const key = day === '' ? 'earlier' : day;
    let group = groups.get(key);
    if (!group) {
      const label = day === '' ? translator.t('day.earlier') : doneDayLabel(day, today, translator);
      group = { key, label, tasks: [] };
      groups.set(key, group);
    }
    group.tasks.push(task);
  }
  return [...groups.values()];
}
