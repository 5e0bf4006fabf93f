import type { ReactNode } from 'react';
import type { ProviderKeyState } from './aiProviders';
import type { AiTestResult } from './localSetup';

// What the AI tab gets from the root besides the settings.
export interface AiTabInputs {
  aiKeyState: ProviderKeyState;
  aiKeyBusy: boolean;
  aiKeyStatus: string;
  proSummary: { signedIn?: boolean; configured?: boolean; error?: string | null } | null;
  onSaveProviderKey: (id: string, key: string) => Promise<boolean>;
  onDeleteProviderKey: (id: string) => Promise<unknown> | void;
  onDeleteAllProviderKeys: () => Promise<boolean>;
  onRefreshProviderKeys: () => Promise<unknown> | void;
  onTestAiSetup: () => Promise<AiTestResult>;
  onOpenPro: () => void;
  // Writes a text to the clipboard; rejects when it cannot.
  copyText?: (text: string) => Promise<void>;
  // The voice group, which closes the tab.
  voiceGroup?: ReactNode;
}

export interface AiTestState {
  busy: boolean;
  ok: boolean;
  message: string;
  localResult: AiTestResult | null;
}
