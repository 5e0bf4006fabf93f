import { useState } from 'react';
import { localSetupSteps, type AiTestResult } from '../../ai/localSetup';
import type { AppSettings } from '../../settings/appSettings';
import { useTranslator } from '../../texts';

export interface LocalSetupPanelProps {
  settings: AppSettings;
  result: AiTestResult;
  busy: boolean;
  copyText: (text: string) => Promise<void>;
  onCheckAgain: () => void;
}

const STATUS_KEYS = {
  ok: 'aiSettings.statusReady',
  failed: 'aiSettings.statusFailed',
  unknown: 'aiSettings.statusUnknown',
} as const;

// What Local AI still needs after a failed test, one step at a time.
export function LocalSetupPanel({
  settings,
  result,
  busy,
  copyText,
  onCheckAgain,
}: LocalSetupPanelProps) {
  const { t } = useTranslator();
  const [notice, setNotice] = useState('');
  const copy = (value: string) => {
    copyText(value).then(
      () => setNotice(t('settings.copied', { value })),
      () => setNotice(t('settings.copyFailedSelect')),
    );
  };
  return (
    <section className="ai-setup-check" aria-label={t('aiSettings.localCheck')}>
      <h4>{t('aiSettings.localNeeds')}</h4>
      <ol>
        {localSetupSteps(settings, result).map((step) => (
          <li key={step.id} className={`ai-setup-step is-${step.status}`}>
            <div className="ai-setup-step-head">
              <strong>{step.title}</strong>
              <span className="ai-setup-status">{t(STATUS_KEYS[step.status])}</span>
            </div>
            <p>{step.detail}</p>
            {step.copy ? (
              <div className="ai-setup-copy">
                <code>{step.copy.value}</code>
                <button type="button" onClick={() => copy(step.copy!.value)}>
                  {step.copy.label}
                </button>
              </div>
            ) : null}
            {step.note ? <p className="ai-setup-note">{step.note}</p> : null}
          </li>
        ))}
      </ol>
      {notice ? (
        <p className="ai-setup-notice" role="status">
          {notice}
        </p>
      ) : null}
      <button type="button" disabled={busy} onClick={onCheckAgain}>
        {t('aiSettings.checkAgain')}
      </button>
    </section>
  );
}
