import { useCallback, useEffect, useRef, useState } from 'react';
import { focusTasksOrHome } from '../views/viewFocus';

/**
 * Focus that follows the user after an action took the focused element away (an inline editor
 * closed, a change was undone): once the next frame is drawn, the first of the given tasks' rows
 * that is shown gets the focus, else the shown view. When the user has put the focus somewhere
 * meanwhile, nothing moves.
 */
export function useFocusFollow(): (taskIds: readonly string[]) => void {
  const pending = useRef<readonly string[] | null>(null);
  const [requests, setRequests] = useState(0);

  useEffect(() => {
    const taskIds = pending.current;
    if (taskIds === null) return;
    pending.current = null;
    focusTasksOrHome(taskIds);
  }, [requests]);

  return useCallback((taskIds: readonly string[]) => {
    pending.current = taskIds;
    setRequests((count) => count + 1);
  }, []);
}
