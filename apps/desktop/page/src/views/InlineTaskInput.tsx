import type { Quadrant } from '@quillmark/core';
import { useEffect, useRef, useState } from 'react';
import { useTranslator } from '../texts';

export interface InlineTaskInputProps {
  quadrant: Quadrant;
  onAdd: (quadrant: Quadrant, title: string) => boolean | Promise<boolean>;
  onCancel: () => void;
}

// The quick add field of a quadrant: Enter or leaving adds (or cancels when empty), Escape
// cancels; a failed add keeps the field and its text for another try.
export function InlineTaskInput({ quadrant, onAdd, onCancel }: InlineTaskInputProps) {
  const { t } = useTranslator();
  const [value, setValue] = useState('');
  const input = useRef<HTMLInputElement>(null);
  const busy = useRef(false);

  useEffect(() => {
    input.current?.focus();
  }, []);

  const cancel = () => {
    if (busy.current) return;
    busy.current = true;
    onCancel();
  };

  const submit = async () => {
    if (busy.current) return;
    const title = value.trim();
    if (title === '') {
      cancel();
      return;
    }
    busy.current = true;
    let added = false;
    try {
      added = (await onAdd(quadrant, title)) !== false;
    } catch {
      added = false;
    }
    if (!added) busy.current = false;
  };

  return (
    <input
      ref={input}
      className="inline-task-input"
      value={value}
      aria-label={t('matrix.newTaskTitle')}
      placeholder={t('common.taskPlaceholder')}
      onChange={(event) => setValue(event.target.value)}
      onBlur={() => void submit()}
      onKeyDown={(event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          void submit();
        } else if (event.key === 'Escape') {
          event.preventDefault();
          cancel();
        }
      }}
    />
  );
}
