import { useCallback, useLayoutEffect, useRef } from 'react';

// A callback whose identity never changes and that always calls the latest version of `fn`.
export function useStableCallback<Args extends unknown[], R>(
  fn: (...args: Args) => R,
): (...args: Args) => R {
  const latest = useRef(fn);
  useLayoutEffect(() => {
    latest.current = fn;
  });
  return useCallback((...args: Args) => latest.current(...args), []);
}
