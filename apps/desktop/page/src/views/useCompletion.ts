import type { Task } from '@quillmark/core';
import { useEffect, useRef, useState } from 'react';
import { completionDelayMs } from './completionDelay';

// Completes a task after the completion delay. A second start while one is under way does
// nothing; a row removed during the delay completes at once, so the click is never lost.
export function useCompletion(task: Task, onComplete: (task: Task) => unknown) {
  const [completing, setCompleting] = useState(false);
  const inFlight = useRef(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const mounted = useRef(true);
  const latest = useRef({ task, onComplete });
  latest.current = { task, onComplete };

  const run = useRef(async () => {
    timer.current = null;
    try {
      await latest.current.onComplete(latest.current.task);
    } catch {
      // The root reports store failures itself; the row just returns to normal.
    }
    inFlight.current = false;
    if (mounted.current) setCompleting(false);
  });

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      if (timer.current !== null) {
        clearTimeout(timer.current);
        void run.current();
      }
    };
  }, []);

  const start = () => {
    if (inFlight.current) return;
    inFlight.current = true;
    setCompleting(true);
    const delay = completionDelayMs();
    if (delay === 0) void run.current();
    else timer.current = setTimeout(() => void run.current(), delay);
  };

  return { completing, isCompleting: () => inFlight.current, start };
}
