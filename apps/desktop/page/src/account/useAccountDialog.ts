import { useRef, useState } from 'react';
import { errorText } from '../shared/errorText';
import { translate } from '../texts';
import type { AccountActions } from './accountActions';
import { isExpired, type AccountSummary } from './accountSummary';
import {
  codeProblem,
  emailProblem,
  passwordProblem,
  type AccountFormMode,
} from './accountValidation';

// The back end's answer to a sign-up that still has to confirm its address; matched exactly.
export const confirmEmailText = 'Check your inbox and confirm your email address, then sign in.';

export type AccountDialogActions = Omit<AccountActions, 'onProSignOut'>;

interface Touched {
  email: boolean;
  password: boolean;
}
const untouched: Touched = { email: false, password: false };

// The account dialog's state and actions; it lives only while the dialog is open.
export function useAccountDialog(summary: AccountSummary, actions: AccountDialogActions) {
  const [signedInShown, setSignedInShown] = useState(() => summary.signedIn && !isExpired(summary));
  const [mode, setMode] = useState<AccountFormMode>(() =>
    isExpired(summary) ? 'signIn' : 'signUp',
  );
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [passwordShown, setPasswordShown] = useState(false);
  const [touched, setTouched] = useState<Touched>(untouched);
  const [waitingEmail, setWaitingEmail] = useState('');
  const [resetEmail, setResetEmail] = useState('');
  const [code, setCode] = useState('');
  const [codeTouched, setCodeTouched] = useState(false);
  const [busy, setBusy] = useState(false);
  const [appleRunning, setAppleRunning] = useState(false);
  const [notice, setNotice] = useState('');
  // Counts the actions started, so a late Apple answer does not end a newer action.
  const runs = useRef(0);

  const clearPassword = () => {
    setPassword('');
    setPasswordShown(false);
  };
  // The password field after a refusal or a mode switch: empty, hidden and not yet touched,
  // so no problem shows under it before the person types again.
  const resetPasswordField = () => {
    clearPassword();
    setTouched((current) => ({ ...current, password: false }));
  };
  const clearCode = () => {
    setCode('');
    setCodeTouched(false);
  };
  const start = () => {
    runs.current += 1;
    setBusy(true);
    setNotice('');
    return runs.current;
  };

  const submitForm = async () => {
    if (busy) return;
    setTouched({ email: true, password: true });
    if (emailProblem(email) !== '' || passwordProblem(password, mode) !== '') {
      setNotice('');
      return;
    }
    start();
    const trimmed = email.trim();
    try {
      await (mode === 'signUp' ? actions.onProSignUp : actions.onProSignIn)(trimmed, password);
      clearPassword();
      setSignedInShown(true);
    } catch (error) {
      resetPasswordField();
      const text = errorText(error, translate('accountDialog.couldNotSignIn'));
      if (mode === 'signUp' && text === confirmEmailText) setWaitingEmail(trimmed);
      else setNotice(text);
    } finally {
      setBusy(false);
    }
  };

  const switchMode = () => {
    setMode((current) => (current === 'signUp' ? 'signIn' : 'signUp'));
    resetPasswordField();
    setNotice('');
  };

  const forgotPassword = async () => {
    if (busy) return;
    if (emailProblem(email) !== '') {
      setTouched((current) => ({ ...current, email: true }));
      return;
    }
    runs.current += 1;
    setBusy(true);
    const trimmed = email.trim();
    try {
      await actions.onProPasswordReset(trimmed);
      setResetEmail(trimmed);
      clearPassword();
      setTouched(untouched);
      clearCode();
      setNotice('');
    } catch (error) {
      setNotice(errorText(error, translate('accountDialog.resetFailed')));
    } finally {
      setBusy(false);
    }
  };

  const confirmCode = async () => {
    if (busy) return;
    setCodeTouched(true);
    if (codeProblem(code) !== '') return;
    start();
    try {
      await actions.onProVerifyEmailCode(waitingEmail, code);
      setWaitingEmail('');
      setCode('');
      setSignedInShown(true);
    } catch (error) {
      setNotice(errorText(error, translate('accountDialog.confirmFailed')));
    } finally {
      setBusy(false);
    }
  };

  const setNewPassword = async () => {
    if (busy) return;
    setCodeTouched(true);
    setTouched((current) => ({ ...current, password: true }));
    if (codeProblem(code) !== '' || passwordProblem(password, 'signUp') !== '') return;
    start();
    try {
      await actions.onProResetPassword(resetEmail, code, password);
      clearPassword();
      setResetEmail('');
      setCode('');
      setSignedInShown(true);
    } catch (error) {
      setNotice(errorText(error, translate('accountDialog.setPasswordFailed')));
    } finally {
      setBusy(false);
    }
  };

  const signInWithApple = async () => {
    if (busy) return;
    const run = start();
    setAppleRunning(true);
    setNotice(translate('accountDialog.appleWaiting'));
    const latest = () => runs.current === run;
    try {
      await actions.onProSignInWithApple();
      if (latest()) {
        // The wait is over; its notice must not stay under the signed-in panel.
        setNotice('');
        setSignedInShown(true);
      }
    } catch (error) {
      if (latest()) setNotice(errorText(error, translate('accountDialog.appleFailed')));
    } finally {
      if (latest()) {
        setAppleRunning(false);
        setBusy(false);
      }
    }
  };

  const cancelSignIn = async () => {
    await actions.onProCancelSignIn();
    setAppleRunning(false);
    setBusy(false);
    setNotice(translate('accountDialog.appleCancelled'));
  };

  const backToSignIn = () => {
    setWaitingEmail('');
    setResetEmail('');
    clearCode();
    setMode('signIn');
    clearPassword();
    setTouched(untouched);
    setNotice('');
  };

  const chooseDifferentAddress = () => {
    setWaitingEmail('');
    clearCode();
    setMode('signUp');
    setEmail('');
    clearPassword();
    setTouched(untouched);
    setNotice('');
  };

  return {
    signedInShown,
    mode,
    email,
    password,
    passwordShown,
    touched,
    waitingEmail,
    resetEmail,
    code,
    codeTouched,
    busy,
    appleRunning,
    notice,
    setEmail,
    setPassword,
    setCode,
    togglePassword: () => setPasswordShown((shown) => !shown),
    touchEmail: () => setTouched((current) => ({ ...current, email: true })),
    touchPassword: () => setTouched((current) => ({ ...current, password: true })),
    touchCode: () => setCodeTouched(true),
    submitForm,
    switchMode,
    forgotPassword,
    confirmCode,
    setNewPassword,
    signInWithApple,
    cancelSignIn,
    backToSignIn,
    chooseDifferentAddress,
  };
}

export type AccountDialogState = ReturnType<typeof useAccountDialog>;
