import { useCallback, useEffect, useRef, useState } from 'react';
import { TOAST_CLOSE_MS } from './reminderToast';

export interface RepeatToastState {
  /** The next due date (YYYY-MM-DD) shown after completing a repeating task, or null. */
  repeatToast: { nextDue: string } | null;
  showRepeatToast: (nextDue: string) => void;
}

export function useRepeatToast(): RepeatToastState {
  const [repeatToast, setRepeatToast] = useState<{ nextDue: string } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const showRepeatToast = useCallback((nextDue: string) => {
    if (!nextDue) return;
    if (timer.current !== null) clearTimeout(timer.current);
    setRepeatToast({ nextDue });
    timer.current = setTimeout(() => {
      timer.current = null;
      setRepeatToast(null);
    }, TOAST_CLOSE_MS);
  }, []);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  return { repeatToast, showRepeatToast };
}
