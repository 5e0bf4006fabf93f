import { useState } from 'react';
import { CloseIcon } from '../icons/CloseIcon';
import { isCopyKeptMessage, rootNotChosenPath, showVaultMessage } from '../store/showVaultMessage';
import { useTranslator } from '../texts/useTranslator';
import { errorListSignature } from './errorListSignature';

export interface ErrorBandProps {
  errors: readonly string[];
  onReviewConflicts?: () => void;
  onChooseFolderAgain?: (path: string) => void;
}

// The current store errors above the board; a dismissed list stays hidden until it changes.
export function ErrorBand({ errors, onReviewConflicts, onChooseFolderAgain }: ErrorBandProps) {
  const { t } = useTranslator();
  const [dismissed, setDismissed] = useState('');
  const signature = errorListSignature(errors);
  if (errors.length === 0 || signature === dismissed) return null;

  const hasKeptCopy = errors.some((text) => isCopyKeptMessage(text));
  const refusedFolder = errors.map((text) => rootNotChosenPath(text)).find((path) => path !== '');

  return (
    <section className="error-band" role="alert">
      <div className="error-band-messages">
        {errors.map((text, index) => (
          <p key={`${index}-${text}`}>{showVaultMessage(text, t)}</p>
        ))}
      </div>
      {onReviewConflicts && hasKeptCopy ? (
        <button type="button" className="error-band-action" onClick={onReviewConflicts}>
          {t('errors.reviewConflicts')}
        </button>
      ) : null}
      {onChooseFolderAgain && refusedFolder !== undefined ? (
        <button
          type="button"
          className="error-band-action"
          onClick={() => onChooseFolderAgain(refusedFolder)}
        >
          {t('errors.chooseFolderAgain')}
        </button>
      ) : null}
      <button
        type="button"
        className="error-band-dismiss"
        title={t('common.dismiss')}
        aria-label={t('errors.dismiss')}
        onClick={() => setDismissed(signature)}
      >
        <CloseIcon size={14} />
      </button>
    </section>
  );
}
