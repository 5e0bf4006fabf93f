import { CloseIcon } from '../icons/CloseIcon';
import { useTranslator } from '../texts/useTranslator';
import type { UpdateStart } from './useUpdateStart';

// Tells, above the board, that an update did not start and the previous version is back.
export function UpdateUndoneNotice({ undoneVersion, dismissUndone }: UpdateStart) {
  const { t } = useTranslator();
  if (undoneVersion === '') return null;
  return (
    <section className="error-band" role="status">
      <div className="error-band-messages">
        <p>{t('update.undone', { version: undoneVersion })}</p>
      </div>
      <button
        type="button"
        className="error-band-dismiss"
        title={t('common.dismiss')}
        aria-label={t('common.dismiss')}
        onClick={dismissUndone}
      >
        <CloseIcon size={14} />
      </button>
    </section>
  );
}
