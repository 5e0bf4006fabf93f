import { useRef } from 'react';
import { historyFailureText, useUndoHistory, type UndoHistory } from '../history';
import type { StoreSession } from '../store/storeSession';
import type { TranslateFn } from '../texts/translator';
import { historyAnnouncement } from './historyAnnouncement';

// The undo history of the frame: applied through the store session, failures to the error list,
// applied steps announced, and a lost focus taken to the changed task.
export function useFrameHistory(
  session: () => StoreSession | null,
  announce: (text: string) => void,
  t: TranslateFn,
  followFocus: (taskIds: readonly string[]) => void = () => {},
): UndoHistory {
  const latest = useRef({ announce, t, followFocus });
  latest.current = { announce, t, followFocus };
  return useUndoHistory(
    (entry, direction, isCurrent) =>
      session()?.applyHistoryChange(entry, direction, isCurrent) ?? Promise.resolve(undefined),
    (direction, error) =>
      session()?.setErrors([historyFailureText(direction, error, latest.current.t)]),
    (direction, entry) => {
      latest.current.announce(historyAnnouncement(direction, entry, latest.current.t));
      latest.current.followFocus(entry.changes.map((change) => change.id));
    },
  );
}
