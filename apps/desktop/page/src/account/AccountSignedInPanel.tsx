import { useTranslator } from '../texts';
import type { AccountSummary } from './accountSummary';
import { AccountPanelHeading } from './AccountPanelHeading';

export interface AccountSignedInPanelProps {
  summary: AccountSummary;
  onDone: () => void;
}

export function AccountSignedInPanel({ summary, onDone }: AccountSignedInPanelProps) {
  const { t } = useTranslator();
  const who = summary.email
    ? t('account.signedInAs', { email: summary.email })
    : t('account.signedIn');
  return (
    <div className="account-panel">
      <AccountPanelHeading
        eyebrow={t('accountDialog.activeEyebrow')}
        title={t('accountDialog.activeTitle')}
      />
      <p className="dialog-subtitle">{`${who} ${t('accountDialog.sortsEverywhere')}`}</p>
      {summary.emailIsPrivateRelay ? (
        <p className="settings-note is-warning">{t('account.appleHidEmail')}</p>
      ) : null}
      <div className="dialog-actions">
        <button type="button" className="primary-button" data-autofocus="true" onClick={onDone}>
          {t('accountDialog.done')}
        </button>
      </div>
    </div>
  );
}
