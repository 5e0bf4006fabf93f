import type { ClockLike } from './types';

/** The system clock, used only where a caller passes none. */
export const systemClock = (): Date => new Date();

/** The current time in ms from a clock or a fixed moment. */
export function nowMs(clock: ClockLike = systemClock): number {
  const value = typeof clock === 'function' ? clock() : clock;
  return value instanceof Date ? value.getTime() : value;
}

export function nowIso(clock: ClockLike = systemClock): string {
  return new Date(nowMs(clock)).toISOString();
}
