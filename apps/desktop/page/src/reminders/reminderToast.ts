/** The in-page reminder toast; an empty taskId stands for the summary of further reminders. */
export interface ReminderToast {
  title: string;
  nativeShown: boolean;
  taskId: string;
}

export const REMINDER_CHECK_MS = 60_000;
export const TOAST_CLOSE_MS = 6_500;
/** Reminders delivered one by one in a check; the rest share one summary. */
export const SINGLE_DELIVERIES = 3;
