import { useEffect } from 'react';
import { useStableCallback } from '../shared/useStableCallback';

// A click anywhere in the window (the task menu closes on it).
export function useWindowClick(onClick: () => void): void {
  const handler = useStableCallback(onClick);
  useEffect(() => {
    window.addEventListener('click', handler);
    return () => window.removeEventListener('click', handler);
  }, [handler]);
}
