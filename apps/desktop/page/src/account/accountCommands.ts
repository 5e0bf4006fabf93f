// Page wrappers of the hosted account commands.
import { invoke, isDesktopApp } from '../bridge/bridge';
import { errorText } from '../shared/errorText';
import { translate } from '../texts';
import { normalizeAccountSummary, signedOutSummary, type AccountSummary } from './accountSummary';

const authPrefix = 'PRO_AUTH: ';

/** The text a failed account command shows: the service's own message without its prefix. */
export function authErrorText(error: unknown): string {
  const text = errorText(error, '');
  if (text.includes('PRO_NOT_CONFIGURED')) return translate('hostedError.notConfigured');
  if (text.startsWith(authPrefix)) return text.slice(authPrefix.length);
  return text === '' ? translate('accountDialog.couldNotSignIn') : text;
}

/** The summary; the signed-out one outside the desktop app, a kept sign-in while offline. */
export async function loadAccountSummary(): Promise<AccountSummary> {
  if (!isDesktopApp()) return signedOutSummary();
  try {
    return normalizeAccountSummary(await invoke('ai_pro_account_status'));
  } catch {
    return { ...signedOutSummary(), signedIn: true, error: 'NETWORK' };
  }
}

async function signInCommand(cmd: string, args: Record<string, string> = {}) {
  if (!isDesktopApp()) throw translate('accountDialog.desktopOnly');
  try {
    return normalizeAccountSummary(await invoke(cmd, args));
  } catch (error) {
    throw authErrorText(error);
  }
}

export const proSignUp = (email: string, password: string) =>
  signInCommand('ai_pro_sign_up', { email: email.trim(), password });

export const proSignIn = (email: string, password: string) =>
  signInCommand('ai_pro_sign_in', { email: email.trim(), password });

export const proVerifyEmailCode = (email: string, code: string) =>
  signInCommand('ai_pro_verify_email_code', { email: email.trim(), code });

export const proResetPassword = (email: string, code: string, password: string) =>
  signInCommand('ai_pro_reset_password', { email: email.trim(), code, password });

export const proSignInWithApple = () => signInCommand('ai_pro_sign_in_with_apple');

export async function proSendPasswordReset(email: string): Promise<void> {
  if (!isDesktopApp()) throw translate('accountDialog.resetDesktopOnly');
  try {
    await invoke('ai_pro_send_password_reset', { email: email.trim() });
  } catch (error) {
    throw authErrorText(error);
  }
}

/** Stops a browser sign-in that waits; never fails. */
export async function proCancelSignIn(): Promise<void> {
  if (!isDesktopApp()) return;
  try {
    await invoke('ai_pro_cancel_sign_in');
  } catch {
    // Nothing waits, or the shell is gone: either way there is nothing to stop.
  }
}

export async function proSignOut(): Promise<void> {
  if (!isDesktopApp()) return;
  try {
    await invoke('ai_pro_sign_out');
  } catch (error) {
    throw errorText(error, translate('account.signOutFailed'));
  }
}

export interface AccountCommands {
  proSignUp: typeof proSignUp;
  proSignIn: typeof proSignIn;
  proVerifyEmailCode: typeof proVerifyEmailCode;
  proResetPassword: typeof proResetPassword;
  proSignInWithApple: typeof proSignInWithApple;
  proSendPasswordReset: typeof proSendPasswordReset;
  proCancelSignIn: typeof proCancelSignIn;
  proSignOut: typeof proSignOut;
}

export const accountCommands: AccountCommands = {
  proSignUp,
  proSignIn,
  proVerifyEmailCode,
  proResetPassword,
  proSignInWithApple,
  proSendPasswordReset,
  proCancelSignIn,
  proSignOut,
};
