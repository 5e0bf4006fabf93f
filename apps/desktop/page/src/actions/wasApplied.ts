import type { StoreResult } from '../store/storeTypes';

// Whether a change took effect: always without a folder; with one, when the store applied it.
export function wasApplied(result: StoreResult | null | undefined, withFolder = true): boolean {
  if (!withFolder) return true;
  return Boolean(result) && result!.mutationApplied !== false;
}
