import type { Task } from '@quillmark/core';
import { translate, type TranslateFn } from '../texts/translator';

export type HistoryKind = 'undo' | 'redo';

interface ChangeLike {
  before?: Partial<Task> | null;
  after?: Partial<Task> | null;
}

// What a screen reader hears after an undo or redo step was applied.
export function historyAnnouncement(
  kind: HistoryKind,
  result: { changes?: readonly ChangeLike[] | null } | readonly ChangeLike[] | null | undefined,
  t: TranslateFn = translate,
): string {
  const changes = Array.isArray(result)
    ? (result as readonly ChangeLike[])
    : ((result as { changes?: readonly ChangeLike[] | null } | null | undefined)?.changes ?? []);
  if (changes.length === 1) {
    const change = changes[0];
    const title = String(change.after?.title ?? '') || String(change.before?.title ?? '');
    if (title !== '') {
      return t(kind === 'undo' ? 'history.undidOne' : 'history.redidOne', { title });
    }
  }
  return t(kind === 'undo' ? 'history.undidMany' : 'history.redidMany', {
    count: changes.length,
  });
}
