import { dueReminders, type Task } from '@quillmark/core';
import { isWindowVisible } from '../shared/windowCommands';
import type { TranslateFn } from '../texts';
import { SINGLE_DELIVERIES, type ReminderToast } from './reminderToast';
import { sendReminderNotification } from './sendReminderNotification';

export type QuietTaskUpdate = (task: Task, patch: Partial<Task>) => Promise<unknown>;

export interface ReminderCheck {
  tasks: readonly Task[];
  now: Date;
  t: TranslateFn;
  updateTask: QuietTaskUpdate;
  showToast: (toast: ReminderToast) => void;
  /** False once the owner has gone; the check then stops between steps. */
  isCurrent?: () => boolean;
  notify?: (title: string, t: TranslateFn) => Promise<boolean>;
  windowVisible?: () => Promise<boolean>;
}

/**
 * One pass of the reminder loop: delivers the due reminders, the first few one by one and
 * the rest as one summary, and marks what was delivered. A rejected update ends the pass;
 * what is left stays due for the next one.
 */
export async function runReminderCheck(check: ReminderCheck): Promise<void> {
  const due = dueReminders(check.tasks, check.now);
  if (due.length === 0) return;
  const byId = new Map(check.tasks.map((task) => [task.id, task]));
  const original = (id: string): Task[] => {
    const task = byId.get(id);
    return task ? [task] : [];
  };
  const { t } = check;
  try {
    for (const task of due.slice(0, SINGLE_DELIVERIES)) {
      if (check.isCurrent && !check.isCurrent()) return;
      await deliver(check, task.title || t('reminder.fallbackTitle'), task.id, original(task.id));
    }
    const rest = due.slice(SINGLE_DELIVERIES);
    if (rest.length > 0 && (!check.isCurrent || check.isCurrent())) {
      const title = t('reminder.moreDue', { count: rest.length });
      await deliver(
        check,
        title,
        '',
        rest.flatMap((task) => original(task.id)),
      );
    }
  } catch {
    // A failed mark leaves the remaining reminders due; the next check tries again.
  }
}

async function deliver(
  check: ReminderCheck,
  title: string,
  taskId: string,
  concerned: readonly Task[],
): Promise<void> {
  const notify = check.notify ?? sendReminderNotification;
  const windowVisible = check.windowVisible ?? isWindowVisible;
  const nativeShown = await notify(title, check.t);
  check.showToast({ title, nativeShown, taskId });
  // Nobody could have seen it: keep it due so the next check shows it again.
  if (!nativeShown && !(await windowVisible())) return;
  const patch: Partial<Task> = { lastNotifiedAt: check.now.toISOString(), snoozedUntil: '' };
  for (const task of concerned) {
    await check.updateTask(task, patch);
  }
}
