import { useEffect, useState } from 'react';
import { ModalDialog } from '../dialogs/ModalDialog';
import { useTranslator } from '../texts/useTranslator';

export interface NoticesDialogProps {
  onClose: () => void;
  loadNotices?: () => Promise<string>;
}

// The notices are their own page asset, fetched only when this dialog opens.
export function loadThirdPartyNotices(): Promise<string> {
  return import('../notices/thirdPartyNotices').then((module) => module.default);
}

type NoticesState =
  { kind: 'loading' } | { kind: 'text'; text: string } | { kind: 'error'; message: string };

export function NoticesDialog({
  onClose,
  loadNotices = loadThirdPartyNotices,
}: NoticesDialogProps) {
  const { t } = useTranslator();
  const [state, setState] = useState<NoticesState>({ kind: 'loading' });

  useEffect(() => {
    let open = true;
    loadNotices().then(
      (text) => {
        if (open) setState({ kind: 'text', text: String(text ?? '') });
      },
      (error: unknown) => {
        if (!open) return;
        const message =
          error instanceof Error ? error.message : typeof error === 'string' ? error : '';
        setState({ kind: 'error', message: message || t('notices.loadFailed') });
      },
    );
    return () => {
      open = false;
    };
    // Loaded once per opening.
  }, []);

  return (
    <ModalDialog title={t('notices.title')} size="wide" onClose={onClose}>
      <div className="dialog-form notices-dialog">
        <p className="dialog-subtitle">{t('notices.intro')}</p>
        {state.kind === 'loading' ? <p className="confirm-note">{t('common.loading')}</p> : null}
        {state.kind === 'error' ? (
          <p className="settings-field-problem" role="alert">
            {state.message}
          </p>
        ) : null}
        {state.kind === 'text' ? (
          <pre className="notices-text" tabIndex={0} aria-label={t('notices.textsLabel')}>
            {state.text}
          </pre>
        ) : null}
        <div className="dialog-actions">
          <button type="button" onClick={onClose}>
            {t('common.close')}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
