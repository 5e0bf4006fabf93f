import { isDateText, localDate, type Task } from '@quillmark/core';
import { currentTranslator, type Translator } from '../texts';
import {
  daysBetween,
  localMidnight,
  localTimeLabel,
  shortDateLabel,
  weekdayLabel,
} from './dateLabels';

export type DueTone = 'overdue' | 'today' | 'tomorrow' | 'week' | 'future' | 'unreadable';

export interface DueLabel {
  text: string;
  tone: DueTone;
  /** Only for an unreadable due date: what a screen reader hears instead of the raw text. */
  description?: string;
}

/** The due pill of a task, or null when it has no due date. */
export function dueLabel(
  task: Pick<Partial<Task>, 'due' | 'dueTime'>,
  today: string,
  translator: Translator = currentTranslator(),
): DueLabel | null {
  const { t, locale } = translator;
  const due = typeof task.due === 'string' ? task.due : '';
  if (due === '') return null;
  const day = due.slice(0, 10);
  const dueDay = localMidnight(day);
  const todayDay = localMidnight(today) ?? (localMidnight(localDate()) as Date);
  if (!isDateText(day) || !dueDay) {
    return { text: due, tone: 'unreadable', description: t('task.unreadableDue', { due }) };
  }
  const time = typeof task.dueTime === 'string' ? task.dueTime : '';
  const suffix = time === '' ? '' : ' ' + localTimeLabel(day, time, locale);
  const d = daysBetween(todayDay, dueDay);
  if (d < 0) {
    return {
      text: t('task.dueOn', { date: shortDateLabel(dueDay, locale), time: suffix }),
      tone: 'overdue',
    };
  }
  if (d === 0) return { text: t('day.today') + suffix, tone: 'today' };
  if (d === 1) return { text: t('day.tomorrow') + suffix, tone: 'tomorrow' };
  if (d <= 7) return { text: weekdayLabel(dueDay, locale) + suffix, tone: 'week' };
  return { text: shortDateLabel(dueDay, locale) + suffix, tone: 'future' };
}
