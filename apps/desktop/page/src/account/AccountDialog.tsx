import { useEffect, useRef } from 'react';
import { ModalDialog } from '../dialogs/ModalDialog';
import { useTranslator } from '../texts';
import { AccountConfirmPanel } from './AccountConfirmPanel';
import { AccountResetPanel } from './AccountResetPanel';
import { AccountSignedInPanel } from './AccountSignedInPanel';
import { AccountSignInForm } from './AccountSignInForm';
import { isExpired, type AccountSummary } from './accountSummary';
import { AccountUnavailablePanel } from './AccountUnavailablePanel';
import { useAccountDialog, type AccountDialogActions } from './useAccountDialog';

export interface AccountDialogProps extends AccountDialogActions {
  proSummary: AccountSummary;
  onClose: () => void;
  onRefreshProAccount: () => Promise<unknown>;
}

type Panel = 'unavailable' | 'signedIn' | 'confirm' | 'reset' | 'form';

// The hosted account: sign up, sign in, confirm an address, reset a password.
export function AccountDialog(props: AccountDialogProps) {
  const { t } = useTranslator();
  const { proSummary: summary, onClose } = props;
  const state = useAccountDialog(summary, props);
  const expired = isExpired(summary);

  let panel: Panel = 'form';
  if (!summary.configured) panel = 'unavailable';
  else if (state.signedInShown) panel = 'signedIn';
  else if (state.waitingEmail !== '') panel = 'confirm';
  else if (state.resetEmail !== '') panel = 'reset';

  // A new panel takes the focus to its first field or button; the first one gets it on opening.
  const body = useRef<HTMLDivElement>(null);
  const shownPanel = useRef(panel);
  useEffect(() => {
    if (shownPanel.current === panel) return;
    shownPanel.current = panel;
    body.current?.querySelector<HTMLElement>('[data-autofocus="true"]')?.focus();
  }, [panel]);

  return (
    <ModalDialog title={t('account.proAccount')} size="wide" onClose={onClose}>
      <div ref={body} className="dialog-form account-dialog" data-panel={panel}>
        {panel === 'unavailable' ? <AccountUnavailablePanel onClose={onClose} /> : null}
        {panel === 'signedIn' ? <AccountSignedInPanel summary={summary} onDone={onClose} /> : null}
        {panel === 'confirm' ? <AccountConfirmPanel state={state} /> : null}
        {panel === 'reset' ? <AccountResetPanel state={state} /> : null}
        {panel === 'form' ? <AccountSignInForm state={state} expired={expired} /> : null}
        <p className="account-notice" role="status" aria-live="polite">
          {state.notice}
        </p>
      </div>
    </ModalDialog>
  );
}
