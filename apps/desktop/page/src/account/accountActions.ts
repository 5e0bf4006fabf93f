// The account operations as the frame hands them on: each one that can change the sign-in
// re-reads the summary afterwards, whatever its outcome, and answers its own result.
import type { AccountCommands } from './accountCommands';
import type { AccountSummary } from './accountSummary';

export interface AccountActions {
  onProSignUp: (email: string, password: string) => Promise<AccountSummary>;
  onProSignIn: (email: string, password: string) => Promise<AccountSummary>;
  onProVerifyEmailCode: (email: string, code: string) => Promise<AccountSummary>;
  onProResetPassword: (email: string, code: string, password: string) => Promise<AccountSummary>;
  onProSignInWithApple: () => Promise<AccountSummary>;
  onProPasswordReset: (email: string) => Promise<void>;
  onProCancelSignIn: () => Promise<void>;
  onProSignOut: () => Promise<void>;
}

export function accountActions(
  commands: AccountCommands,
  refresh: () => Promise<unknown>,
): AccountActions {
  const refreshing =
    <A extends unknown[], R>(operation: (...args: A) => Promise<R>) =>
    async (...args: A): Promise<R> => {
      try {
        return await operation(...args);
      } finally {
        await refresh();
      }
    };
  return {
    onProSignUp: refreshing(commands.proSignUp),
    onProSignIn: refreshing(commands.proSignIn),
    onProVerifyEmailCode: refreshing(commands.proVerifyEmailCode),
    onProResetPassword: refreshing(commands.proResetPassword),
    onProSignInWithApple: refreshing(commands.proSignInWithApple),
    onProPasswordReset: commands.proSendPasswordReset,
    onProCancelSignIn: commands.proCancelSignIn,
    onProSignOut: refreshing(commands.proSignOut),
  };
}
