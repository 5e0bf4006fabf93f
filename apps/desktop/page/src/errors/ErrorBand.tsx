import { useState } from 'react';
import { CloseIcon } from '../icons/CloseIcon';
import { useTranslator } from '../texts/useTranslator';
import { errorListSignature } from './errorListSignature';
import { displayStoreMessage, storeMessageInfo } from './storeMessageDisplay';
import './ErrorBand.css';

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

  const infos = errors.map((text) => storeMessageInfo(text));
  const hasConflict = infos.some(
    (info) => info?.code === 'externalChange' || info?.code === 'displaced',
  );
  const folderRequest = infos.find((info) => info?.code === 'rootNotChosen' && !info.path);

  return (
    <section className="error-band" role="alert">
      <div className="error-band-messages">
        {errors.map((text, index) => (
          <p key={`${index}-${text}`}>{displayStoreMessage(text)}</p>
        ))}
      </div>
      {onReviewConflicts && hasConflict ? (
        <button type="button" className="error-band-action" onClick={onReviewConflicts}>
          {t('errors.reviewConflicts')}
        </button>
      ) : null}
      {onChooseFolderAgain && folderRequest ? (
        <button
          type="button"
          className="error-band-action"
          onClick={() => onChooseFolderAgain(folderRequest.params.path ?? '')}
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
