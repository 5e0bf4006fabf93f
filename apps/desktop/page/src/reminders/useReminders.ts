import { isOpenTask, type Task } from '@quillmark/core';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslator } from '../texts';
import { runReminderCheck, type QuietTaskUpdate } from './reminderCheck';
import { REMINDER_CHECK_MS, TOAST_CLOSE_MS, type ReminderToast } from './reminderToast';
import { snoozeTime } from './snoozeOptions';

export type PageClock = () => Date;

const systemNow: PageClock = () => new Date();

export interface ReminderLoop {
  reminderToast: ReminderToast | null;
  snoozeReminderToast: (optionId: string) => void;
  dismissReminderToast: () => void;
}

function hasLiveReminder(tasks: readonly Task[]): boolean {
  return tasks.some(
    (task) =>
      isOpenTask(task) && task.reminderEnabled === true && !!(task.reminderAt || task.snoozedUntil),
  );
}

/**
 * The reminder loop: checks every minute while any open task has a reminder, shows the
 * reminder toast and marks delivered reminders through `updateTask` (an update that is not
 * an undo step).
 */
export function useReminders(
  tasks: readonly Task[],
  updateTask: QuietTaskUpdate,
  now: PageClock = systemNow,
): ReminderLoop {
  const { t } = useTranslator();
  const [reminderToast, setReminderToast] = useState<ReminderToast | null>(null);
  const latest = useRef({ tasks, updateTask, now, t });
  latest.current = { tasks, updateTask, now, t };
  const toastRef = useRef<ReminderToast | null>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const running = useRef(false);
  const mounted = useRef(true);

  const clearCloseTimer = useCallback(() => {
    if (closeTimer.current !== null) clearTimeout(closeTimer.current);
    closeTimer.current = null;
  }, []);

  const setToast = useCallback(
    (toast: ReminderToast | null) => {
      clearCloseTimer();
      toastRef.current = toast;
      setReminderToast(toast);
      if (toast && toast.taskId === '') {
        closeTimer.current = setTimeout(() => {
          closeTimer.current = null;
          toastRef.current = null;
          setReminderToast(null);
        }, TOAST_CLOSE_MS);
      }
    },
    [clearCloseTimer],
  );

  const check = useCallback(async () => {
    if (running.current) return;
    running.current = true;
    try {
      const { tasks: current, updateTask: update, now: clock, t: translateNow } = latest.current;
      await runReminderCheck({
        tasks: current,
        now: clock(),
        t: translateNow,
        updateTask: update,
        showToast: (toast) => {
          if (mounted.current) setToast(toast);
        },
        isCurrent: () => mounted.current,
      });
    } finally {
      running.current = false;
    }
  }, [setToast]);

  const live = useMemo(() => hasLiveReminder(tasks), [tasks]);

  useEffect(() => {
    if (!live) return undefined;
    void check();
    const timer = setInterval(() => void check(), REMINDER_CHECK_MS);
    return () => clearInterval(timer);
  }, [live, check]);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      clearCloseTimer();
    };
  }, [clearCloseTimer]);

  const dismissReminderToast = useCallback(() => setToast(null), [setToast]);

  const snoozeReminderToast = useCallback(
    (optionId: string) => {
      const taskId = toastRef.current?.taskId ?? '';
      setToast(null);
      if (!taskId) return;
      const { tasks: current, updateTask: update, now: clock } = latest.current;
      const task = current.find((candidate) => candidate.id === taskId);
      const until = snoozeTime(optionId, clock());
      if (!task || !until) return;
      // lastNotifiedAt stays, so the reminder falls due again when the snooze ends.
      update(task, { snoozedUntil: until }).catch(() => undefined);
    },
    [setToast],
  );

  return { reminderToast, snoozeReminderToast, dismissReminderToast };
}
