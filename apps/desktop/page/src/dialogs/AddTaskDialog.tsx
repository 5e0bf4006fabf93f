import type { Quadrant } from '@quillmark/core';
import { useState, type FormEvent } from 'react';
import { useTranslator } from '../texts';
import { quadrantMeta, quadrantStyle } from '../views/quadrantMeta';
import { DateField } from './DateField';
import { LabelledField } from './LabelledField';
import { ModalDialog } from './ModalDialog';
import { useSaveAction, type SaveCallback } from './useSaveAction';

export interface AddTaskFields {
  title: string;
  quadrant: Quadrant;
  due: string;
  notes: string;
  source: 'manual';
}

export interface AddTaskDialogProps {
  quadrant?: Quadrant;
  onSave: SaveCallback<AddTaskFields>;
  onClose: () => void;
}

export function AddTaskDialog({ quadrant = 1, onSave, onClose }: AddTaskDialogProps) {
  const { t } = useTranslator();
  const [title, setTitle] = useState('');
  const [due, setDue] = useState('');
  const { busy, run } = useSaveAction(onSave);
  const meta = quadrantMeta[quadrant] ?? quadrantMeta[1];

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const trimmed = title.trim();
    if (trimmed === '') return;
    void run({ title: trimmed, quadrant: meta.id, due: due.trim(), notes: '', source: 'manual' });
  };

  return (
    <ModalDialog
      title={t('addTask.title', { quadrant: meta.id, name: meta.label })}
      onClose={onClose}
      closeDisabled={busy}
    >
      <form className="dialog-form add-task-form" onSubmit={submit} noValidate>
        <p className="dialog-subtitle" style={quadrantStyle(meta.id, { color: meta.color })}>
          {meta.action}
        </p>
        <LabelledField label={t('common.task')}>
          <input
            type="text"
            required
            value={title}
            placeholder={t('common.taskPlaceholder')}
            data-autofocus="true"
            disabled={busy}
            onChange={(event) => setTitle(event.target.value)}
          />
        </LabelledField>
        <LabelledField label={t('addTask.dueDateOptional')}>
          <DateField
            aria-label={t('addTask.dueDateOptional')}
            value={due}
            disabled={busy}
            onChange={setDue}
          />
        </LabelledField>
        <div className="dialog-actions">
          <button type="button" disabled={busy} onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="submit" className="primary-button" disabled={busy}>
            {busy ? t('common.adding') : t('common.addTask')}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
