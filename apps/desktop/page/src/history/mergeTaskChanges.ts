import type { TaskChange } from './historyTypes';

// One step out of two: each task keeps its first before and takes the newest after.
export function mergeTaskChanges(
  old: readonly TaskChange[],
  added: readonly TaskChange[],
): TaskChange[] {
  const merged = old.map((change) => ({ ...change }));
  const at = new Map(merged.map((change, index) => [change.id, index] as const));
  for (const change of added) {
    const index = at.get(change.id);
    if (index === undefined) {
      at.set(change.id, merged.length);
      merged.push({ ...change });
    } else merged[index] = { ...merged[index], after: change.after };
  }
  return merged;
}
