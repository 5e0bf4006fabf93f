import { useCallback, useEffect, useRef, useState } from 'react';

export const COMPLETION_TOAST_MS = 6500;

export interface CompletionToastState {
  nextDue: string;
}

// The "repeats" note after completing a repeating task; each setting restarts its 6.5 s.
export function useCompletionToast(): {
  completionToast: CompletionToastState | null;
  showCompletionToast: (nextDue: string) => void;
} {
  const [completionToast, setToast] = useState<CompletionToastState | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  const showCompletionToast = useCallback((nextDue: string) => {
    if (timer.current !== null) clearTimeout(timer.current);
    setToast({ nextDue });
    timer.current = setTimeout(() => {
      timer.current = null;
      setToast(null);
    }, COMPLETION_TOAST_MS);
  }, []);

  return { completionToast, showCompletionToast };
}
