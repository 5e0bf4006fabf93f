import type { DialogRenderers } from '../dialogs/DialogHost';
import type { DialogRequest } from '../shared/dialogRequest';
import type { AccountActions } from './accountActions';
import { AccountDialog } from './AccountDialog';
import type { AccountSummary } from './accountSummary';

interface AccountDialogContext {
  proSummary: AccountSummary;
  refreshProAccount: () => Promise<unknown>;
  actions: AccountActions;
  openDialog: (request: DialogRequest) => void;
  close: () => void;
}

// The account dialog; opened from the settings it returns to the Account tab on closing.
export function accountDialogs(context: AccountDialogContext): DialogRenderers {
  const { actions } = context;
  return {
    pro: (request) => (
      <AccountDialog
        proSummary={context.proSummary}
        onRefreshProAccount={context.refreshProAccount}
        onProSignUp={actions.onProSignUp}
        onProSignIn={actions.onProSignIn}
        onProPasswordReset={actions.onProPasswordReset}
        onProVerifyEmailCode={actions.onProVerifyEmailCode}
        onProResetPassword={actions.onProResetPassword}
        onProSignInWithApple={actions.onProSignInWithApple}
        onProCancelSignIn={actions.onProCancelSignIn}
        onClose={() =>
          request.returnTo === 'settings'
            ? context.openDialog({ type: 'settings', tab: 'account' })
            : context.close()
        }
      />
    ),
  };
}
