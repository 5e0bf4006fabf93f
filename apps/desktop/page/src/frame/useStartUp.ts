import { useEffect, useRef } from 'react';
import type { StoreSession } from '../store/storeSession';

// The first folder opening, once; `onLoaded` runs when it has finished, successfully or not.
// `firstRun` (the welcome tour not done yet) is read when the opening starts.
export function useStartUp(session: StoreSession, onLoaded: () => void, firstRun = false): void {
  const started = useRef(false);
  const loaded = useRef(onLoaded);
  loaded.current = onLoaded;
  const first = useRef(firstRun);
  first.current = firstRun;
  useEffect(() => {
    if (started.current) return undefined;
    started.current = true;
    let alive = true;
    void session.startUp(
      () => alive,
      () => loaded.current(),
      first.current,
    );
    return () => {
      alive = false;
    };
  }, [session]);
}
