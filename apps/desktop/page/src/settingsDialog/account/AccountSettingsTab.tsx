import { useState } from 'react';
import { isExpired } from '../../account/accountSummary';
import { errorText } from '../../shared/errorText';
import { useTranslator } from '../../texts';
import { SettingsBlock } from '../SettingsBlock';
import { SettingsGroup } from '../../dialogs/SettingsGroup';
import { SettingsRow } from '../../dialogs/SettingsRow';
import type { AccountTabInputs } from '../../account/accountTabTypes';

// Who is signed in to the hosted service on this computer, and signing out.
export function AccountSettingsTab(props: AccountTabInputs) {
  const { t } = useTranslator();
  const { proSummary: summary } = props;
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState('');
  const expired = isExpired(summary);

  const signOut = async () => {
    setBusy(true);
    try {
      await props.onProSignOut();
      setNotice(t('account.signedOut'));
    } catch (error) {
      setNotice(errorText(error, t('account.signOutFailed')));
    } finally {
      setBusy(false);
    }
  };

  const refresh = async () => {
    setBusy(true);
    try {
      await props.onRefreshProAccount();
    } finally {
      setBusy(false);
    }
  };

  let rows;
  if (!summary.configured) {
    rows = <SettingsRow label={t('account.proMissing')} />;
  } else if (!summary.signedIn) {
    rows = (
      <SettingsRow
        label={t('account.proIntro')}
        control={
          <button type="button" className="primary-button" onClick={props.onOpenPro}>
            {t('account.setUpPro')}
          </button>
        }
      />
    );
  } else {
    const count = summary.devices.length;
    rows = (
      <>
        <SettingsRow
          label={
            summary.email
              ? t('account.signedInAs', { email: summary.email })
              : t('account.signedIn')
          }
          description={count > 0 ? t('account.devices', { count }) : undefined}
          control={
            <button type="button" disabled={busy} onClick={() => void signOut()}>
              {t('account.signOut')}
            </button>
          }
        />
        {expired || summary.emailIsPrivateRelay ? (
          <SettingsBlock className="account-warnings">
            {expired ? (
              <p className="settings-note is-warning">{t('account.signedOutElsewhere')}</p>
            ) : null}
            {summary.emailIsPrivateRelay ? (
              <p className="settings-note is-warning">{t('account.appleHidEmail')}</p>
            ) : null}
          </SettingsBlock>
        ) : null}
        <SettingsBlock className="settings-block-actions">
          {expired ? (
            <button type="button" className="primary-button" onClick={props.onOpenPro}>
              {t('account.signInAgain')}
            </button>
          ) : null}
          <button type="button" disabled={busy} onClick={() => void refresh()}>
            {t('common.refresh')}
          </button>
        </SettingsBlock>
      </>
    );
  }

  return (
    <>
      <SettingsGroup title={t('account.proAccount')}>{rows}</SettingsGroup>
      <p className="settings-note account-tab-notice" role="status" aria-live="polite">
        {notice}
      </p>
    </>
  );
}
