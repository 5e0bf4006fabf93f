import { useEffect, useRef } from 'react';
import type { StoreSession } from '../store/storeSession';

// The first folder opening, once; `onLoaded` runs when it has finished, successfully or not.
export function useStartUp(session: StoreSession, onLoaded: () => void): void {
  const started = useRef(false);
  const loaded = useRef(onLoaded);
  loaded.current = onLoaded;
  useEffect(() => {
    if (started.current) return undefined;
    started.current = true;
    let alive = true;
    void session.startUp(
      () => alive,
      () => loaded.current(),
    );
    return () => {
      alive = false;
    };
  }, [session]);
}
