import { localDate } from '@quillmark/core';
import { useEffect, useState } from 'react';

export const TODAY_REREAD_MS = 60_000;

// The local calendar date, read every minute; the state changes only when the date does.
export function useToday(): string {
  const [today, setToday] = useState(() => localDate());
  useEffect(() => {
    const timer = setInterval(() => {
      const next = localDate();
      setToday((current) => (current === next ? current : next));
    }, TODAY_REREAD_MS);
    return () => clearInterval(timer);
  }, []);
  return today;
}
