import type { Task } from '@quillmark/core';
import { useTranslator } from '../texts';
import type { DueLabel } from './dueLabel';

export interface DuePillProps {
  task: Task;
  label: DueLabel | null;
  onDate: (task: Task) => void;
}

export function DuePill({ task, label, onDate }: DuePillProps) {
  const { t } = useTranslator();
  if (!label) return <span className="due-pill due-placeholder" aria-hidden="true" />;
  return (
    <button
      type="button"
      className={`hit-target due-pill ${label.tone}`}
      aria-label={t('task.changeDue', { title: task.title, date: label.description ?? label.text })}
      onClick={(event) => {
        event.stopPropagation();
        onDate(task);
      }}
    >
      {label.text}
    </button>
  );
}
