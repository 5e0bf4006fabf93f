import { useState, type FocusEvent } from 'react';

// The task whose row last took the focus inside a list, so a windowed list keeps it rendered.
export function useFocusedRow(): [string | null, (event: FocusEvent<HTMLElement>) => void] {
  const [taskId, setTaskId] = useState<string | null>(null);
  const onFocus = (event: FocusEvent<HTMLElement>) => {
    const row = (event.target as Element).closest?.('[data-task-id]');
    const id = row?.getAttribute('data-task-id') ?? null;
    if (id !== null) setTaskId((previous) => (previous === id ? previous : id));
  };
  return [taskId, onFocus];
}
