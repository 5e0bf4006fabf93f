import { useCallback, useEffect, useRef } from 'react';
import { stopLocalRuntimeIfOwned } from './aiCommands';

export const LOCAL_RUNTIME_IDLE_MS = 300_000;

export interface LocalRuntimeIdleStop {
  beginLocalRuntimeRequest: () => void;
  finishLocalRuntimeRequest: () => void;
}

// Stops a Local AI server that this program started once it has been idle for five minutes.
export function useLocalRuntimeIdleStop(stop: () => Promise<unknown> = stopLocalRuntimeIfOwned) {
  const mounted = useRef(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const generation = useRef(0);
  const stopRef = useRef(stop);
  stopRef.current = stop;

  const cancel = useCallback(() => {
    generation.current += 1;
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      cancel();
    };
  }, [cancel]);

  const beginLocalRuntimeRequest = useCallback(() => {
    if (mounted.current) cancel();
  }, [cancel]);

  const finishLocalRuntimeRequest = useCallback(() => {
    if (!mounted.current) return;
    cancel();
    const armed = generation.current;
    const handle = setTimeout(() => {
      if (!mounted.current || generation.current !== armed || timer.current !== handle) return;
      timer.current = null;
      Promise.resolve()
        .then(() => stopRef.current())
        .catch(() => undefined);
    }, LOCAL_RUNTIME_IDLE_MS);
    timer.current = handle;
  }, [cancel]);

  return { beginLocalRuntimeRequest, finishLocalRuntimeRequest } satisfies LocalRuntimeIdleStop;
}
