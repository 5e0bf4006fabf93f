import { errorText } from '../shared/errorText';
import type { TranslateFn } from '../texts';
import type { HistoryDirection } from './historyTypes';

// The message of a failed undo or redo: the failure's own text, else the catalogue's.
export function historyFailureText(
  direction: HistoryDirection,
  error: unknown,
  t: TranslateFn,
): string {
  return errorText(error, t(direction === 'undo' ? 'history.undoFailed' : 'history.redoFailed'));
}
