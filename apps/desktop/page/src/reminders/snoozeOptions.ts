export type SnoozeOptionId = '10m' | '1h' | 'tomorrow-9';

export interface SnoozeOption {
  id: SnoozeOptionId;
  labelKey: string;
}

export const snoozeOptions: readonly SnoozeOption[] = Object.freeze([
  { id: '10m', labelKey: 'reminder.snooze10m' },
  { id: '1h', labelKey: 'reminder.snooze1h' },
  { id: 'tomorrow-9', labelKey: 'reminder.snoozeTomorrow' },
]);

const MINUTE_MS = 60_000;

/** When a snooze chosen now ends, as an ISO instant; empty for a bad option or clock. */
export function snoozeTime(option: string, now: Date | number = new Date()): string {
  const ms = now instanceof Date ? now.getTime() : now;
  if (!Number.isFinite(ms)) return '';
  switch (option) {
    case '10m':
      return new Date(ms + 10 * MINUTE_MS).toISOString();
    case '1h':
      return new Date(ms + 60 * MINUTE_MS).toISOString();
    case 'tomorrow-9': {
      const day = new Date(ms);
      const next = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1, 9, 0, 0, 0);
      return Number.isNaN(next.getTime()) ? '' : next.toISOString();
    }
    default:
      return '';
  }
}
