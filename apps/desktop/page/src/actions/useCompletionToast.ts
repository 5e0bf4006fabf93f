import { useCallback, useEffect, useRef } from 'react';

export const COMPLETION_TOAST_MS = 6500;

// Shows the completion toast and clears it 6,500 ms after its newest setting.
export function useCompletionToast(
  setToast: () => (toast: { nextDue: string } | null) => void,
): (nextDue: string) => void {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  return useCallback(
    (nextDue: string) => {
      if (timer.current !== null) clearTimeout(timer.current);
      setToast()({ nextDue });
      timer.current = setTimeout(() => {
        timer.current = null;
        setToast()(null);
      }, COMPLETION_TOAST_MS);
    },
    [setToast],
  );
}
