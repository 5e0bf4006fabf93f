import { tagsFromText, type Priority, type Task } from '@quillmark/core';
import { useId, useState, type FormEvent } from 'react';
import { useTranslator } from '../texts';
import { LabelledField } from './LabelledField';
import { ModalDialog } from './ModalDialog';
import { useSaveAction, type SaveCallback } from './useSaveAction';

export interface TagsPriorityFields {
  priority: Priority;
  tags: string[];
}

export interface TagsPriorityDialogProps {
  task: Pick<Task, 'title' | 'tags'> & { priority: string };
  onSave: SaveCallback<TagsPriorityFields>;
  onClose: () => void;
}

const PRIORITIES: readonly Priority[] = ['low', 'normal', 'high'];

export function TagsPriorityDialog({ task, onSave, onClose }: TagsPriorityDialogProps) {
  const { t } = useTranslator();
  const noteId = useId();
  const [priority, setPriority] = useState<Priority>(() =>
    PRIORITIES.includes(task.priority as Priority) ? (task.priority as Priority) : 'normal',
  );
  const [text, setText] = useState(() => (task.tags ?? []).join(', '));
  const { busy, run } = useSaveAction(onSave);
  const tags = tagsFromText(text);
  const outcome =
    tags.length > 0
      ? t('tags.savedAs', { tags: tags.map((tag) => `#${tag}`).join(' ') })
      : t('tags.none');

  const submit = (event: FormEvent) => {
    event.preventDefault();
    void run({ priority, tags });
  };

  return (
    <ModalDialog title={t('tags.title')} onClose={onClose} closeDisabled={busy}>
      <form className="dialog-form" onSubmit={submit}>
        <p className="dialog-subtitle">{task.title}</p>
        <fieldset className="priority-choice" disabled={busy}>
          <legend>{t('tags.priority')}</legend>
          {PRIORITIES.map((value) => (
            <label key={value}>
              <input
                type="radio"
                name="priority"
                value={value}
                checked={priority === value}
                disabled={busy}
                onChange={() => setPriority(value)}
              />
              <span>{t(`priority.${value}`)}</span>
            </label>
          ))}
        </fieldset>
        <LabelledField label={t('tags.tags')}>
          <input
            type="text"
            value={text}
            placeholder={t('tags.placeholder')}
            data-autofocus="true"
            disabled={busy}
            aria-describedby={noteId}
            onChange={(event) => setText(event.target.value)}
          />
        </LabelledField>
        <p id={noteId} className="confirm-note">
          {`${t('tags.hint')} ${outcome}`}
        </p>
        <div className="dialog-actions">
          <button type="button" disabled={busy} onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="submit" className="primary-button" disabled={busy}>
            {busy ? t('common.saving') : t('common.save')}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
