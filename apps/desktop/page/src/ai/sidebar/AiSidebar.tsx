import { useEffect, useRef, type KeyboardEvent, type ReactNode } from 'react';
import { CloseIcon } from '../../icons/CloseIcon';
import { useTranslator } from '../../texts';
import { focusIsLost } from '../../views/viewFocus';
import type { AiProvider, ProviderKeyEntry } from '../aiProviders';
import { AiIntroCard } from './AiIntroCard';
import { AiSetupCard } from './AiSetupCard';
import { sidebarMode } from './sidebarMode';
import { useElapsedSeconds } from './useElapsedSeconds';

export const SLOW_NOTICE_SECONDS = 20;

export interface AiSidebarProps {
  open: boolean;
  value: string;
  status: string;
  busy: boolean;
  provider: AiProvider;
  providerState: ProviderKeyEntry | null | undefined;
  proConfigured: boolean;
  showIntro: boolean;
  reviewFirst: boolean;
  // The dictation pieces: the microphone button beside the label, and its status and
  // speech-model download under the capture status.
  micButton?: ReactNode;
  voiceArea?: ReactNode;
  onChange: (text: string) => void;
  onClassify: () => void;
  onCancel: () => void;
  onClose: () => void;
  onSettings: () => void;
  onIntroDone: () => void;
  /** Each new value puts the caret into the capture (the sidebar was opened from the keyboard). */
  captureFocusRequest?: number;
}

// The AI Classifier: the capture, the sort button and what the chosen AI type needs.
export function AiSidebar(props: AiSidebarProps) {
  const { t } = useTranslator();
  const { open, value, status, busy, provider } = props;
  const seconds = useElapsedSeconds(open && busy);
  const captureField = useRef<HTMLTextAreaElement>(null);
  const focusHandled = useRef(0);
  const focusRequest = props.captureFocusRequest ?? 0;
  useEffect(() => {
    if (!open || focusRequest === focusHandled.current) return;
    focusHandled.current = focusRequest;
    // Without a scroll: the panel is still sliding in, and its narrow first frames would scroll
    // the header away for good.
    captureField.current?.focus({ preventScroll: true });
  }, [open, focusRequest]);
  // The sort button is disabled while a sort runs: its Cancel takes the focus meanwhile, and the
  // capture takes it back when the run ends without a dialog.
  const cancelButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (!open || !focusIsLost()) return;
    if (busy) cancelButton.current?.focus();
    else captureField.current?.focus({ preventScroll: true });
  }, [open, busy]);
  if (!open) return <aside className="ai-sidebar" aria-hidden="true" />;

  const mode = sidebarMode(provider, props.providerState, props.proConfigured);
  const blank = value.trim() === '';
  const slow =
    busy && seconds >= SLOW_NOTICE_SECONDS
      ? t(provider.id === 'local' ? 'ai.slowFirst' : 'ai.slow')
      : '';
  return (
    <aside
      className="ai-sidebar is-open"
      aria-label={t('ai.sidebarLabel')}
      onKeyDown={(event: KeyboardEvent) => {
        if (event.key !== 'Escape' || event.defaultPrevented) return;
        event.preventDefault();
        props.onClose();
      }}
    >
      <header className="ai-header">
        <h2>{t('ai.classifier')}</h2>
        <span className="ai-badge">{mode.badge}</span>
        <button
          type="button"
          className="hit-target"
          aria-label={t('ai.closeSidebar')}
          onClick={props.onClose}
        >
          <CloseIcon />
        </button>
      </header>
      <div className="ai-mode-card">
        <strong>{mode.title}</strong>
        <span>{mode.subtitle}</span>
      </div>
      {mode.ready && props.showIntro ? (
        <AiIntroCard
          reviewFirst={props.reviewFirst}
          canTryExample={blank}
          onTryExample={() => props.onChange(t('aiIntro.example'))}
          onDismiss={props.onIntroDone}
        />
      ) : null}
      <div className="ai-input-row">
        <label htmlFor="aiCaptureInput">{t('ai.tasksToClassify')}</label>
        {props.micButton}
      </div>
      <textarea
        id="aiCaptureInput"
        ref={captureField}
        data-focus-return
        className="ai-capture"
        aria-label={t('ai.tasksToClassify')}
        placeholder={t('ai.placeholder')}
        value={value}
        onChange={(event) => props.onChange(event.target.value)}
      />
      {mode.ready ? (
        <div className="ai-actions">
          <button
            type="button"
            className="primary-button ai-classify"
            disabled={busy || blank}
            onClick={props.onClassify}
          >
            {busy ? t('ai.classifying', { seconds }) : t('ai.classify')}
          </button>
          {busy ? (
            <button
              ref={cancelButton}
              type="button"
              aria-label={t('ai.cancelLabel')}
              onClick={props.onCancel}
            >
              {t('common.cancel')}
            </button>
          ) : null}
        </div>
      ) : (
        <AiSetupCard
          providerId={provider.id}
          heading={mode.setupHeading}
          proConfigured={props.proConfigured}
          onSettings={props.onSettings}
        />
      )}
      {slow ? (
        <p className="ai-slow" role="status">
          {slow}
        </p>
      ) : null}
      {status ? (
        <p className="ai-status" role="status">
          {status}
        </p>
      ) : null}
      {props.voiceArea}
      {mode.ready ? (
        <button type="button" className="ai-settings-link" onClick={props.onSettings}>
          {t('ai.settings')}
        </button>
      ) : null}
    </aside>
  );
}
