import { useMemo, useState, type MouseEvent } from 'react';
import { appVersion } from '../bridge/appVersion';
import { hideWindowToTray, minimizeWindow, startWindowDrag } from '../shared/windowCommands';
import { useTranslator } from '../texts/useTranslator';
import { crashRecordFromError, formatErrorReport } from './crashRecord';

export interface CrashScreenProps {
  error: unknown;
}

function shownMessage(error: unknown): string {
  const message =
    error !== null && typeof error === 'object'
      ? (error as { message?: unknown }).message
      : undefined;
  if (message !== null && message !== undefined && String(message) !== '') return String(message);
  return error ? String(error) : '';
}

function ignore(promise: Promise<unknown>): void {
  promise.catch(() => undefined);
}

// Stands in for the whole interface after a render failure, until the page is reloaded.
export function CrashScreen({ error }: CrashScreenProps) {
  const { t } = useTranslator();
  const [note, setNote] = useState<string | null>(null);
  const report = useMemo(
    () => formatErrorReport(crashRecordFromError(error, appVersion, new Date(), 'interface')),
    [error],
  );
  const message = shownMessage(error) || t('crash.unknownError');

  const onBarMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    if (event.target instanceof Element && event.target.closest('button')) return;
    ignore(startWindowDrag());
  };

  const copyDetails = async () => {
    try {
      if (!navigator.clipboard) throw new Error('no clipboard');
      await navigator.clipboard.writeText(report);
      setNote(t('crash.copied'));
    } catch {
      setNote(t('crash.copyFailed'));
    }
  };

  return (
    <section className="crash-surface" role="alert">
      <div className="crash-title-bar" onMouseDown={onBarMouseDown}>
        <span className="crash-title">Quillmark AI</span>
        <button
          type="button"
          className="crash-window-button"
          aria-label={t('window.minimize')}
          onClick={() => ignore(minimizeWindow())}
        >
          {'\u2500'}
        </button>
        <button
          type="button"
          className="crash-window-button"
          aria-label={t('window.hideToTray')}
          onClick={() => ignore(hideWindowToTray())}
        >
          {'\u00D7'}
        </button>
      </div>
      <div className="crash-body">
        <h1>{t('crash.title')}</h1>
        <p>{t('crash.body')}</p>
        <dl className="crash-facts">
          <dt>{t('crash.version')}</dt>
          <dd>{appVersion}</dd>
          <dt>{t('crash.error')}</dt>
          <dd>{message}</dd>
        </dl>
        <div className="crash-actions">
          <button
            type="button"
            className="crash-button is-primary"
            onClick={() => window.location.reload()}
          >
            {t('crash.reload')}
          </button>
          <button type="button" className="crash-button" onClick={() => void copyDetails()}>
            {t('crash.copyDetails')}
          </button>
        </div>
        {note === null ? null : <p className="crash-note">{note}</p>}
        <details>
          <summary>{t('crash.details')}</summary>
          <pre className="crash-report">{report}</pre>
        </details>
      </div>
    </section>
  );
}
