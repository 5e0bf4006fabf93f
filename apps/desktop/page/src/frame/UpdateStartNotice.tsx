import { CloseIcon } from '../icons/CloseIcon';
import { useTranslator } from '../texts/useTranslator';
import type { UpdateStart } from './useUpdateStart';

// Tells, above the board, what became of an update: it did not start and the previous
// version is back (or could not be put back), or this start could not confirm it.
export function UpdateStartNotice({
  undoneVersion,
  previousKept,
  confirmProblem,
  dismiss,
}: UpdateStart) {
  const { t } = useTranslator();
  if (undoneVersion === '' && confirmProblem === '') return null;
  return (
    <section className="error-band" role="status">
      <div className="error-band-messages">
        {undoneVersion !== '' && (
          <p>
            {previousKept === ''
              ? t('update.undone', { version: undoneVersion })
              : t('update.notUndone', { version: undoneVersion, path: previousKept })}
          </p>
        )}
        {confirmProblem !== '' && <p>{t('update.confirmFailed', { detail: confirmProblem })}</p>}
      </div>
      <button
        type="button"
        className="error-band-dismiss"
        title={t('common.dismiss')}
        aria-label={t('common.dismiss')}
        onClick={dismiss}
      >
        <CloseIcon size={14} />
      </button>
    </section>
  );
}
