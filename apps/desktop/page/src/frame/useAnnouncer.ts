import { useCallback, useEffect, useRef, useState } from 'react';

export const ANNOUNCE_DELAY_MS = 50;

// The frame's polite announcements: the region empties at once and takes the text 50 ms later,
// so the same text twice is read twice.
export function useAnnouncer(): { message: string; announce: (text?: unknown) => void } {
  const [message, setMessage] = useState('');
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  const announce = useCallback((text?: unknown) => {
    if (timer.current !== null) clearTimeout(timer.current);
    setMessage('');
    const next = text === undefined || text === null ? '' : String(text);
    timer.current = setTimeout(() => {
      timer.current = null;
      setMessage(next);
    }, ANNOUNCE_DELAY_MS);
  }, []);

  return { message, announce };
}
