import { useId, type FormEvent } from 'react';
import { useTranslator } from '../texts';
import { touchOnLeave } from './touchOnLeave';
import { AccountPanelHeading } from './AccountPanelHeading';
import { emailProblem, passwordProblem } from './accountValidation';
import { PasswordField } from './PasswordField';
import type { AccountDialogState } from './useAccountDialog';

export interface AccountSignInFormProps {
  state: AccountDialogState;
  expired: boolean;
}

// Sign-up or sign-in by e-mail and password, or with Apple in the browser.
export function AccountSignInForm({ state, expired }: AccountSignInFormProps) {
  const { t } = useTranslator();
  const emailId = useId();
  const signUp = state.mode === 'signUp';
  const { busy } = state;
  const emailIssue = state.touched.email ? emailProblem(state.email) : '';
  const passwordIssue = state.touched.password ? passwordProblem(state.password, state.mode) : '';

  const submit = (event: FormEvent) => {
    event.preventDefault();
    void state.submitForm();
  };

  return (
    <form className="account-panel" noValidate onSubmit={submit}>
      <AccountPanelHeading
        eyebrow={t(signUp ? 'accountDialog.signUpEyebrow' : 'accountDialog.signInEyebrow')}
        title={t(signUp ? 'accountDialog.signUpTitle' : 'accountDialog.signInTitle')}
      />
      {expired ? (
        <p className="settings-note is-warning">{t('account.signedOutElsewhere')}</p>
      ) : null}
      <div className="field account-field">
        <label htmlFor={emailId}>{t('accountDialog.email')}</label>
        <input
          id={emailId}
          type="email"
          value={state.email}
          placeholder={t('accountDialog.emailPlaceholder')}
          autoComplete="email"
          spellCheck={false}
          data-autofocus="true"
          aria-invalid={emailIssue !== ''}
          aria-describedby={emailIssue ? `${emailId}-problem` : undefined}
          onChange={(event) => state.setEmail(event.target.value)}
          onBlur={touchOnLeave(state.touchEmail)}
        />
        {emailIssue ? (
          <p id={`${emailId}-problem`} className="account-problem">
            {emailIssue}
          </p>
        ) : null}
      </div>
      <PasswordField
        label={t('accountDialog.password')}
        value={state.password}
        placeholder={t(
          signUp ? 'accountDialog.newPasswordPlaceholder' : 'accountDialog.passwordPlaceholder',
        )}
        newPassword={signUp}
        shown={state.passwordShown}
        problem={passwordIssue}
        hint={signUp ? t('accountDialog.passwordRule') : ''}
        onChange={state.setPassword}
        onBlur={state.touchPassword}
        onToggle={state.togglePassword}
      />
      <div className="dialog-actions account-actions">
        {signUp ? null : (
          <button type="button" disabled={busy} onClick={() => void state.forgotPassword()}>
            {t('accountDialog.forgotPassword')}
          </button>
        )}
        <button type="submit" className="primary-button" disabled={busy}>
          {busy
            ? t('accountDialog.working')
            : t(signUp ? 'accountDialog.createAccount' : 'accountDialog.signIn')}
        </button>
      </div>
      <p className="confirm-note">
        {t(signUp ? 'accountDialog.haveAccount' : 'accountDialog.newToPro')}
        <button type="button" className="link-button" disabled={busy} onClick={state.switchMode}>
          {t(signUp ? 'accountDialog.signInLink' : 'accountDialog.createLink')}
        </button>
      </p>
      <div className="account-divider" role="separator">
        <span>{t('accountDialog.or')}</span>
      </div>
      {state.appleRunning ? (
        <button type="button" className="account-apple" onClick={() => void state.cancelSignIn()}>
          {t('accountDialog.cancelSignIn')}
        </button>
      ) : (
        <button
          type="button"
          className="account-apple"
          disabled={busy}
          onClick={() => void state.signInWithApple()}
        >
          {t('accountDialog.apple')}
        </button>
      )}
    </form>
  );
}
