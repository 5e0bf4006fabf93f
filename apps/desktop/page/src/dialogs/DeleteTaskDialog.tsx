import type { Task } from '@quillmark/core';
import { useState } from 'react';
import { shortcutLabel } from '../shared/shortcutList';
import { useTranslator } from '../texts';
import { CheckRow } from './CheckRow';
import { ModalDialog } from './ModalDialog';
import { useSaveAction, type SaveCallback } from './useSaveAction';

export interface DeleteTaskFields {
  skipConfirmation: boolean;
}

export interface DeleteTaskDialogProps {
  task: Pick<Task, 'title'>;
  /** Whether a task folder is open, so the file goes to its trash. */
  hasTaskFolder: boolean;
  onSave: SaveCallback<DeleteTaskFields>;
  onClose: () => void;
}

export function DeleteTaskDialog({ task, hasTaskFolder, onSave, onClose }: DeleteTaskDialogProps) {
  const { t } = useTranslator();
  const [skipConfirmation, setSkipConfirmation] = useState(false);
  const { busy, run } = useSaveAction(onSave);
  const hint = hasTaskFolder ? 'deleteTask.hintVault' : 'deleteTask.hintNoVault';

  return (
    <ModalDialog title={t('deleteTask.title')} onClose={onClose} closeDisabled={busy}>
      <div className="dialog-form confirm-dialog">
        <p className="dialog-subtitle">{t('deleteTask.question')}</p>
        <p className="confirm-task-title">{task.title || t('common.untitledTask')}</p>
        <p className="confirm-note">{t(hint, { shortcut: shortcutLabel('Ctrl+Z', t) })}</p>
        <CheckRow
          className="confirm-option"
          label={t('deleteTask.dontAskAgain')}
          checked={skipConfirmation}
          disabled={busy}
          onChange={setSkipConfirmation}
        />
        <div className="dialog-actions">
          <button type="button" data-autofocus="true" disabled={busy} onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button
            type="button"
            className="danger-button"
            disabled={busy}
            onClick={() => void run({ skipConfirmation })}
          >
            {busy ? t('deleteTask.deleting') : t('common.delete')}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
