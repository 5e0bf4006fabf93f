import { errorText } from '../errors/errorText';
import type { TranslateFn } from '../texts';
import type { HistoryDirection, HistoryEntry } from './historyTypes';

// What a screen reader hears after an undo or redo.
export function historyAnnouncement(
  direction: HistoryDirection,
  entry: Pick<HistoryEntry, 'changes'>,
  t: TranslateFn,
): string {
  const { changes } = entry;
  if (changes.length === 1) {
    const title = (changes[0].after ?? changes[0].before)?.title ?? '';
    if (title !== '') {
      return t(direction === 'undo' ? 'history.undidOne' : 'history.redidOne', { title });
    }
  }
  return t(direction === 'undo' ? 'history.undidMany' : 'history.redidMany', {
    count: changes.length,
  });
}

// The message of a failed undo or redo: the failure's own text, else the catalogue's.
export function historyFailureText(
  direction: HistoryDirection,
  error: unknown,
  t: TranslateFn,
): string {
  return errorText(error, t(direction === 'undo' ? 'history.undoFailed' : 'history.redoFailed'));
}
