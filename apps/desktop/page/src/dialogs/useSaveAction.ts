import { useCallback, useEffect, useRef, useState } from 'react';

export type SaveCallback<T> = (fields: T) => unknown;

/**
 * Runs a dialog's save callback once at a time. `busy` holds while it runs; a second run meanwhile
 * is ignored. A failure leaves the dialog as it was: the frame reports store failures itself.
 */
export function useSaveAction<T>(onSave: SaveCallback<T>): {
  busy: boolean;
  run: (fields: T) => Promise<void>;
} {
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const mounted = useRef(true);
  const latest = useRef(onSave);
  latest.current = onSave;

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const run = useCallback(async (fields: T) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await latest.current(fields);
    } catch {
      // Shown by the frame's error band; the dialog keeps what was typed.
    } finally {
      running.current = false;
      if (mounted.current) setBusy(false);
    }
  }, []);

  return { busy, run };
}
