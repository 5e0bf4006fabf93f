// Stand-ins for the pieces of other areas that this build does not have yet: the provider-key
// hook and the hosted account summary. Each has the shape of the real piece.
import { unsupportedKeyState, type ProviderKeyState } from './aiProviders';

export interface ProviderKeysApi {
  aiKeyState: ProviderKeyState;
  aiKeyBusy: boolean;
  aiKeyStatus: string;
  refreshAiProviderKeys: () => Promise<void> | void;
  saveProviderKey: (id: string, key: string) => Promise<boolean>;
  deleteProviderKey: (id: string) => Promise<void> | void;
  deleteAllProviderKeys: () => Promise<boolean>;
}

export interface ProSummaryView {
  signedIn: boolean;
  configured: boolean;
  error?: string | null;
}

// No hosted service is set up in this build.
export const proNotConfigured: ProSummaryView = Object.freeze({
  signedIn: false,
  configured: false,
  error: 'NOT_CONFIGURED',
});

// Keys cannot be stored: every operation answers the unsupported state.
export const noProviderKeys: ProviderKeysApi = Object.freeze({
  aiKeyState: unsupportedKeyState,
  aiKeyBusy: false,
  aiKeyStatus: '',
  refreshAiProviderKeys: () => undefined,
  saveProviderKey: async () => false,
  deleteProviderKey: () => undefined,
  deleteAllProviderKeys: async () => false,
});
