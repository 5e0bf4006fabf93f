import { useMemo } from 'react';
import type { DialogRequest } from '../shared/dialogRequest';
import type { AccountTabInputs } from './accountTabTypes';
import { accountActions } from './accountActions';
import { accountCommands, type AccountCommands } from './accountCommands';
import { useProAccount } from './useProAccount';

// The hosted account of the frame: the summary, the wrapped operations and the tab's inputs.
export function useAccountArea(
  openDialog: (request: DialogRequest) => void,
  commands: AccountCommands = accountCommands,
) {
  const { proSummary, refreshProAccount } = useProAccount();
  const actions = useMemo(
    () => accountActions(commands, refreshProAccount),
    [commands, refreshProAccount],
  );
  const accountTab: AccountTabInputs = {
    proSummary,
    onRefreshProAccount: refreshProAccount,
    onProSignOut: actions.onProSignOut,
    onOpenPro: () => openDialog({ type: 'pro', returnTo: 'settings' }),
  };
  return { proSummary, refreshProAccount, actions, accountTab };
}

export type AccountArea = ReturnType<typeof useAccountArea>;
