import type { Task } from '@quillmark/core';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useTranslator } from '../texts';

export interface TaskTitleInputProps {
  task: Task;
  onEditDone: (task: Task, title: string) => unknown;
}

// In-place title editing: Enter or leaving saves a changed, non-empty title; Escape keeps it.
// An editor taken away while a changed title is in it (its row went, another view opened) saves
// that title too: typed text is never dropped.
export function TaskTitleInput({ task, onEditDone }: TaskTitleInputProps) {
  const { t } = useTranslator();
  const [value, setValue] = useState(task.title);
  const input = useRef<HTMLInputElement>(null);
  const finished = useRef(false);
  const latest = useRef({ task, value, onEditDone });
  useLayoutEffect(() => {
    latest.current = { task, value, onEditDone };
  });

  useEffect(() => {
    setValue(task.title);
    finished.current = false;
  }, [task.title]);

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);

  useEffect(() => {
    finished.current = false;
    return () => {
      if (finished.current) return;
      const { task: current, value: typed, onEditDone: done } = latest.current;
      const trimmed = typed.trim();
      if (trimmed === '' || trimmed === current.title) return;
      finished.current = true;
      done(current, trimmed);
    };
  }, []);

  const finish = (keep: boolean) => {
    if (finished.current) return;
    finished.current = true;
    const trimmed = value.trim();
    onEditDone(task, keep && trimmed !== '' && trimmed !== task.title ? trimmed : task.title);
  };

  return (
    <input
      ref={input}
      className="task-edit-input"
      value={value}
      aria-label={t('task.editTitle', { title: task.title })}
      onChange={(event) => setValue(event.target.value)}
      onBlur={() => finish(true)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          finish(true);
        } else if (event.key === 'Escape') {
          event.preventDefault();
          finish(false);
        }
      }}
    />
  );
}
