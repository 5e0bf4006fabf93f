import type { AccountSummary } from './accountSummary';

// What the Account tab gets from the root.
export interface AccountTabInputs {
  proSummary: AccountSummary;
  onRefreshProAccount: () => Promise<unknown>;
  // Signs this computer out and re-reads the summary; rejects with the failure's text.
  onProSignOut: () => Promise<void>;
  onOpenPro: () => void;
}
