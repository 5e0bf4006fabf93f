import { RedoIcon } from '../icons/RedoIcon';
import { UndoIcon } from '../icons/UndoIcon';
import { useTranslator } from '../texts/useTranslator';

export interface HistoryActionsProps {
  canUndo: boolean;
  canRedo: boolean;
  onUndo: () => void;
  onRedo: () => void;
}

export function HistoryActions({ canUndo, canRedo, onUndo, onRedo }: HistoryActionsProps) {
  const { t } = useTranslator();
  return (
    <div className="history-actions">
      <button
        type="button"
        className="hit-target"
        title={t('history.undoLabel')}
        aria-label={t('history.undoLabel')}
        disabled={!canUndo}
        onClick={onUndo}
      >
        <UndoIcon size={14} />
        <span>{t('history.undo')}</span>
      </button>
      <button
        type="button"
        className="hit-target"
        title={t('history.redoLabel')}
        aria-label={t('history.redoLabel')}
        disabled={!canRedo}
        onClick={onRedo}
      >
        <RedoIcon size={14} />
        <span>{t('history.redo')}</span>
      </button>
    </div>
  );
}
