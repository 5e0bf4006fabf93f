import type { FormEvent } from 'react';
import { splitRichText, useTranslator } from '../texts';
import { AccountPanelHeading } from './AccountPanelHeading';
import { codeProblem, passwordProblem } from './accountValidation';
import { EmailCodeField } from './EmailCodeField';
import { PasswordField } from './PasswordField';
import type { AccountDialogState } from './useAccountDialog';

// The code from the reset e-mail and a new password.
export function AccountResetPanel({ state }: { state: AccountDialogState }) {
  const { t } = useTranslator();
  const { busy } = state;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void state.setNewPassword();
  };
  return (
    <form className="account-panel" noValidate onSubmit={submit}>
      <AccountPanelHeading
        eyebrow={t('accountDialog.resetEyebrow')}
        title={t('accountDialog.resetTitle')}
      />
      <p className="dialog-subtitle">
        {splitRichText(t('accountDialog.resetSent'), {
          email: <strong>{state.resetEmail}</strong>,
        })}
      </p>
      <EmailCodeField
        value={state.code}
        problem={state.codeTouched ? codeProblem(state.code) : ''}
        onChange={state.setCode}
        onBlur={state.touchCode}
      />
      <PasswordField
        label={t('accountDialog.newPassword')}
        value={state.password}
        placeholder={t('accountDialog.newPasswordPlaceholder')}
        newPassword
        shown={state.passwordShown}
        problem={state.touched.password ? passwordProblem(state.password, 'signUp') : ''}
        hint={t('accountDialog.passwordRule')}
        onChange={state.setPassword}
        onBlur={state.touchPassword}
        onToggle={state.togglePassword}
      />
      <div className="dialog-actions account-actions">
        <button type="button" disabled={busy} onClick={state.backToSignIn}>
          {t('accountDialog.backToSignIn')}
        </button>
        <button type="submit" className="primary-button" disabled={busy}>
          {busy ? t('accountDialog.working') : t('accountDialog.setPassword')}
        </button>
      </div>
      <p className="confirm-note">{t('accountDialog.resetNote')}</p>
    </form>
  );
}
