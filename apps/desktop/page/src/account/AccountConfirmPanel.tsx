import type { FormEvent } from 'react';
import { splitRichText, useTranslator } from '../texts';
import { AccountPanelHeading } from './AccountPanelHeading';
import { codeProblem } from './accountValidation';
import { EmailCodeField } from './EmailCodeField';
import type { AccountDialogState } from './useAccountDialog';

// A new account waits for the code that confirms its address.
export function AccountConfirmPanel({ state }: { state: AccountDialogState }) {
  const { t } = useTranslator();
  const { busy } = state;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void state.confirmCode();
  };
  return (
    <form className="account-panel" noValidate onSubmit={submit}>
      <AccountPanelHeading
        eyebrow={t('accountDialog.confirmEyebrow')}
        title={t('accountDialog.confirmTitle')}
      />
      <p className="dialog-subtitle">
        {splitRichText(t('accountDialog.codeSent'), {
          email: <strong>{state.waitingEmail}</strong>,
        })}
      </p>
      <EmailCodeField
        value={state.code}
        problem={state.codeTouched ? codeProblem(state.code) : ''}
        onChange={state.setCode}
        onBlur={state.touchCode}
      />
      <div className="dialog-actions account-actions">
        <button type="button" disabled={busy} onClick={state.chooseDifferentAddress}>
          {t('accountDialog.differentAddress')}
        </button>
        <button type="submit" className="primary-button" disabled={busy}>
          {busy ? t('accountDialog.working') : t('accountDialog.confirm')}
        </button>
      </div>
      <p className="confirm-note">
        {t('accountDialog.confirmNote')}{' '}
        <button type="button" className="link-button" disabled={busy} onClick={state.backToSignIn}>
          {t('accountDialog.signInLink')}
        </button>
      </p>
    </form>
  );
}
