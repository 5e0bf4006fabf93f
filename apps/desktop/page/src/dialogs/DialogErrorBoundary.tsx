import { Component, type ReactNode } from 'react';
import { appVersion } from '../bridge/appVersion';
import { ModalDialog } from './ModalDialog';
import type { Translator } from '../texts/translator';
import { TranslatorContext } from '../texts/TranslatorContext';
import { crashRecordFromError } from '../errors/crashRecord';
import { saveLastCrash } from '../errors/lastCrash';
import { logRendererError } from '../errors/logRendererError';

interface Props {
  children?: ReactNode;
  onClose: () => void;
}

interface State {
  failed: boolean;
  error: unknown;
}

function shownMessage(error: unknown, unknownError: string): string {
  const message =
    error !== null && typeof error === 'object'
      ? (error as { message?: unknown }).message
      : undefined;
  if (message !== null && message !== undefined && String(message) !== '') return String(message);
  if (error) return String(error);
  return unknownError;
}

// Replaces a failing dialog with an error message; the rest of the app keeps running.
export class DialogErrorBoundary extends Component<Props, State> {
  static contextType = TranslatorContext;
  declare context: Translator;
  state: State = { failed: false, error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { failed: true, error };
  }

  componentDidCatch(error: unknown): void {
    const record = crashRecordFromError(error, appVersion, new Date(), 'dialog');
    saveLastCrash(record);
    logRendererError(record);
  }

  private close = () => {
    this.setState({ failed: false, error: null });
    this.props.onClose();
  };

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    const { t } = this.context;
    return (
      <ModalDialog title={t('crash.dialogTitle')} onClose={this.close}>
        <div className="dialog-form" role="alert">
          <p className="dialog-subtitle">{t('crash.dialogBody')}</p>
          <p className="confirm-note">{shownMessage(this.state.error, t('crash.unknownError'))}</p>
          <p className="confirm-note">{t('crash.detailsKept')}</p>
          <div className="dialog-actions">
            <button type="button" className="primary-button" data-autofocus onClick={this.close}>
              {t('common.close')}
            </button>
          </div>
        </div>
      </ModalDialog>
    );
  }
}
