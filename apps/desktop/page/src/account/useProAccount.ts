import { useCallback, useEffect, useRef, useState } from 'react';
import { loadAccountSummary } from './accountCommands';
import { signedOutSummary, type AccountSummary } from './accountSummary';

export interface ProAccount {
  proSummary: AccountSummary;
  refreshProAccount: () => Promise<AccountSummary>;
}

// The page's one copy of the account summary: read at start and again on request.
export function useProAccount(
  load: () => Promise<AccountSummary> = loadAccountSummary,
): ProAccount {
  const [proSummary, setProSummary] = useState<AccountSummary>(signedOutSummary);
  const mounted = useRef(false);
  const loadRef = useRef(load);
  loadRef.current = load;

  const refreshProAccount = useCallback(async () => {
    const summary = await loadRef.current();
    if (mounted.current) setProSummary(summary);
    return summary;
  }, []);

  useEffect(() => {
    mounted.current = true;
    void refreshProAccount();
    return () => {
      mounted.current = false;
    };
  }, [refreshProAccount]);

  return { proSummary, refreshProAccount };
}
