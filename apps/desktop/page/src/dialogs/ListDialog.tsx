import type { ReactNode } from 'react';
import { useTranslator } from '../texts';
import { ModalDialog } from './ModalDialog';

export interface ListDialogProps {
  title: string;
  className: string;
  intro: string;
  size?: '' | 'wide';
  busy: boolean;
  problem: string;
  /** The reading or empty note; null once there is a list to show. */
  note: string | null;
  onClose: () => void;
  children?: ReactNode;
}

// A dialog showing one list with a problem line and a Close button, closable only when idle.
export function ListDialog({
  title,
  className,
  intro,
  size = '',
  busy,
  problem,
  note,
  onClose,
  children,
}: ListDialogProps) {
  const { t } = useTranslator();
  return (
    <ModalDialog title={title} onClose={onClose} size={size} closeDisabled={busy}>
      <div className={`dialog-form ${className}`}>
        <p className="dialog-subtitle">{intro}</p>
        {problem !== '' && (
          <p className="settings-field-problem" role="alert">
            {problem}
          </p>
        )}
        {note === null ? children : <p className="confirm-note">{note}</p>}
        <div className="dialog-actions">
          <button type="button" disabled={busy} onClick={onClose}>
            {t('common.close')}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
