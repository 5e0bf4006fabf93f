import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../store/storeErrors';

export interface ListActions<T> {
  loading: boolean;
  entries: T[];
  problem: string;
  /** Key of the entry being acted on; empty when idle. */
  busyKey: string;
  act: (key: string, action: () => Promise<unknown>) => Promise<void>;
}

/**
 * A list loaded when a dialog opens and again after each successful action, one action at a time.
 * Failures become the problem line: the failure's own text, else the given fallback.
 */
export function useListActions<T>(
  list: () => Promise<T[]>,
  readFailed: string,
  actionFailed: string,
): ListActions<T> {
  const [loading, setLoading] = useState(true);
  const [entries, setEntries] = useState<T[]>([]);
  const [problem, setProblem] = useState('');
  const [busyKey, setBusyKey] = useState('');
  const mounted = useRef(true);
  const texts = useRef({ list, readFailed, actionFailed });
  texts.current = { list, readFailed, actionFailed };

  const load = useCallback(async () => {
    try {
      const loaded = await texts.current.list();
      if (!mounted.current) return;
      setEntries(loaded);
      setProblem('');
    } catch (error) {
      if (!mounted.current) return;
      setEntries([]);
      setProblem(failureText(error) || texts.current.readFailed);
    }
    if (mounted.current) setLoading(false);
  }, []);

  useEffect(() => {
    mounted.current = true;
    void load();
    return () => {
      mounted.current = false;
    };
  }, [load]);

  const act = useCallback(
    async (key: string, action: () => Promise<unknown>) => {
      setBusyKey(key);
      try {
        await action();
        if (mounted.current) await load();
      } catch (error) {
        if (mounted.current) setProblem(failureText(error) || texts.current.actionFailed);
      }
      if (mounted.current) setBusyKey('');
    },
    [load],
  );

  return { loading, entries, problem, busyKey, act };
}
