import { normalizeTask } from './index';
import type { Task } from './types';

export const FIXED_NOW = '2024-05-01T08:30:00.000Z';

/** A normalised task with a fixed clock, for tests. */
export function makeTask(fields: Record<string, unknown>): Task {
  return normalizeTask(fields, () => new Date(FIXED_NOW));
}
