import { matrixDisplayName, type MatrixProfile } from '@quillmark/core';
import { useTranslator } from '../texts';

export interface EmptyMatrixGuideProps {
  matrix: MatrixProfile | null | undefined;
  /** Opens the Add Task dialog for quadrant 1. */
  onAddTask: () => void;
  /** Opens the AI sidebar; without it (no sidebar in this build) the button is left out. */
  onOpenAi?: (byKeyboard: boolean) => void;
  /** Stores the guide as not wanted. */
  onHide: () => void;
}

// The card over an empty matrix; the root decides when it is shown.
export function EmptyMatrixGuide({ matrix, onAddTask, onOpenAi, onHide }: EmptyMatrixGuideProps) {
  const { t } = useTranslator();
  const name = matrixDisplayName(matrix, t('matrix.defaultName'));
  return (
    <div
      className="empty-guide-layer"
      role="region"
      aria-label={t('emptyGuide.label')}
      data-focus-home
    >
      <div className="empty-guide-card">
        <h2>{name === '' ? t('emptyGuide.yourMatrix') : t('emptyGuide.title', { name })}</h2>
        <p>{t('emptyGuide.copy')}</p>
        <div className="empty-guide-actions">
          <button type="button" className="primary" data-focus-start onClick={onAddTask}>
            {t('common.addTask')}
          </button>
          {onOpenAi ? (
            <button
              type="button"
              className="empty-ai-button"
              onClick={(event) => onOpenAi(event.detail === 0)}
            >
              {t('ai.classifier')}
            </button>
          ) : null}
        </div>
        <footer>
          <button type="button" className="empty-guide-hide" onClick={onHide}>
            {t('emptyGuide.hide')}
          </button>
        </footer>
      </div>
    </div>
  );
}
