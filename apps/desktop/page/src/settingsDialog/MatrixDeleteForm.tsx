import { useEffect, useRef, useState } from 'react';
import { Dropdown, type DropdownOption } from '../dialogs/Dropdown';
import { useTranslator } from '../texts/useTranslator';
import { cancelOnEscape } from './cancelOnEscape';

export interface MatrixDeleteFormProps {
  name: string;
  count: number;
  targets: readonly DropdownOption[];
  // Answers whether the matrix was deleted.
  onDelete: (moveToId: string) => Promise<boolean>;
  onCancel: () => void;
}

export function MatrixDeleteForm({
  name,
  count,
  targets,
  onDelete,
  onCancel,
}: MatrixDeleteFormProps) {
  const { t } = useTranslator();
  const [target, setTarget] = useState(targets[0]?.value ?? 'general');
  const [busy, setBusy] = useState(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const confirm = async () => {
    if (busy) return;
    setBusy(true);
    try {
      await onDelete(target);
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  return (
    <fieldset
      className="settings-matrix-delete"
      aria-label={t('matrixSettings.deleteLabel', { name })}
      onKeyDown={cancelOnEscape(onCancel)}
    >
      {count > 0 ? (
        <div className="settings-matrix-move">
          <span>{t('matrixSettings.moveTasksTo', { count })}</span>
          <Dropdown
            ariaLabel={t('matrixSettings.moveTasksToLabel')}
            value={target}
            options={targets}
            onChange={setTarget}
            disabled={busy}
          />
        </div>
      ) : (
        <p className="settings-matrix-count">{t('matrixSettings.noTasks', { name })}</p>
      )}
      <div className="settings-actions">
        <button type="button" className="danger-button" disabled={busy} onClick={confirm}>
          {t('matrixSettings.deleteLabel', { name })}
        </button>
        <button type="button" disabled={busy} onClick={onCancel}>
          {t('common.cancel')}
        </button>
      </div>
    </fieldset>
  );
}
