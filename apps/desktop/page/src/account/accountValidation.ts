// The account dialog's field checks; each answers an empty text when the value is fine.
import { translate } from '../texts';

export type AccountFormMode = 'signUp' | 'signIn';

const emailShape = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function emailProblem(email: string): string {
  const trimmed = email.trim();
  if (trimmed === '') return translate('accountDialog.emailMissing');
  return emailShape.test(trimmed) ? '' : translate('accountDialog.emailInvalid');
}

export function passwordProblem(password: string, mode: AccountFormMode): string {
  if (password === '') {
    return translate(
      mode === 'signUp' ? 'accountDialog.choosePassword' : 'accountDialog.enterPassword',
    );
  }
  // Characters, not UTF-16 units.
  if (mode === 'signUp' && [...password].length < 8)
    return translate('accountDialog.passwordShort');
  return '';
}

export function codeProblem(code: string): string {
  const digits = code.replace(/[\s-]/g, '');
  if (digits === '') return translate('accountDialog.codeMissing');
  return /^\d{6,10}$/.test(digits) ? '' : translate('accountDialog.codeInvalid');
}
