import type { Task } from '@quillmark/core';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useStableCallback } from '../shared/useStableCallback';
import { useTranslator } from '../texts';

export const NOTES_SAVE_DELAY_MS = 400;

export interface NotesEditorProps {
  task: Task;
  onNotesChange: (task: Task, notes: string) => void;
  /** Escape: the typed text is saved, then the editor asks to close. */
  onClose?: () => void;
  /** Puts the caret at the end of the notes when the editor appears. */
  focusOnOpen?: boolean;
}

// Notes are saved 400 ms after the last keystroke, when the field loses focus, or when the
// editor closes; outside changes replace the text only while nothing typed is pending. Escape
// saves and closes.
export function NotesEditor({
  task,
  onNotesChange,
  onClose,
  focusOnOpen = false,
}: NotesEditorProps) {
  const { t } = useTranslator();
  const notes = task.notes ?? '';
  const [text, setText] = useState(notes);
  const pending = useRef<string | null>(null);
  const area = useRef<HTMLTextAreaElement>(null);
  const focusOnMount = useRef(focusOnOpen);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const latestTask = useRef(task);
  useLayoutEffect(() => {
    latestTask.current = task;
  });

  const flush = useStableCallback(() => {
    if (timer.current !== null) {
      clearTimeout(timer.current);
      timer.current = null;
    }
    const value = pending.current;
    if (value === null) return;
    pending.current = null;
    const current = latestTask.current;
    if (value !== (current.notes ?? '')) onNotesChange(current, value);
  });

  useEffect(() => {
    if (pending.current === null) setText(notes);
  }, [notes]);

  useEffect(() => () => flush(), [flush]);

  useEffect(() => {
    const field = area.current;
    if (!focusOnMount.current || !field) return;
    field.focus();
    field.setSelectionRange(field.value.length, field.value.length);
  }, []);

  return (
    <textarea
      ref={area}
      className="task-notes-area"
      value={text}
      placeholder={t('task.notesPlaceholder')}
      aria-label={t('task.notesFor', { title: task.title })}
      onChange={(event) => {
        const value = event.target.value;
        setText(value);
        pending.current = value;
        if (timer.current !== null) clearTimeout(timer.current);
        timer.current = setTimeout(flush, NOTES_SAVE_DELAY_MS);
      }}
      onBlur={flush}
      onKeyDown={(event) => {
        if (event.key !== 'Escape' || !onClose) return;
        event.preventDefault();
        flush();
        onClose();
      }}
    />
  );
}
