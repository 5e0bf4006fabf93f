import { useEffect, useState } from 'react';
import { isWindowMaximized } from '../shared/windowCommands';

export const MAXIMIZED_REREAD_MS = 120;

// The window's maximized flag: read 120 ms after mounting and after the last of a burst of
// resizes; answers that arrive after unmounting are dropped.
export function useWindowMaximized(): [boolean, (maximized: boolean) => void] {
  const [maximized, setMaximized] = useState(false);

  useEffect(() => {
    let active = true;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const schedule = () => {
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = null;
        void isWindowMaximized().then((value) => {
          if (active) setMaximized(value);
        });
      }, MAXIMIZED_REREAD_MS);
    };
    schedule();
    window.addEventListener('resize', schedule);
    return () => {
      active = false;
      if (timer !== null) clearTimeout(timer);
      window.removeEventListener('resize', schedule);
    };
  }, []);

  return [maximized, setMaximized];
}
