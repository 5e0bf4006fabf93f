import { createElement, useCallback, useState } from 'react';
import type { DialogRequest } from '../shared/dialogRequest';
import type { AppSettings } from '../settings/appSettings';
import type { AppSettingsUpdate } from '../settings/useAppSettings';
import type { AiTabInputs } from './aiTabTypes';
import type { AiDraftItem, DraftsAdded } from './aiDraft';
import { requestClassification } from './aiCommands';
import type { ProSummaryView } from './aiFallbacks';
import { currentProvider } from './aiProviders';
import { testAiSetup } from './localSetup';
import type { AiSidebarProps } from './sidebar/AiSidebar';
import { useCaptureSorting } from './useCaptureSorting';
import { useLocalRuntimeIdleStop } from './useLocalRuntimeIdleStop';
import { useUnavailableProFallback } from './useUnavailableProFallback';
import type { ProviderKeys } from './useProviderKeys';
import { MicButton } from '../voice/MicButton';
import { useVoiceInput } from '../voice/useVoiceInput';
import { VoiceSettingsGroup } from '../voice/VoiceSettingsGroup';
import { VoiceSidebarArea } from '../voice/VoiceSidebarArea';

export interface AiAreaInput {
  appSettings: AppSettings;
  updateAppSettings: (update: AppSettingsUpdate) => void;
  providerKeys: ProviderKeys;
  proSummary: ProSummaryView;
  addSortedTasks: (
    items: AiDraftItem[],
    options?: { reviewed?: boolean },
  ) => Promise<DraftsAdded | void>;
  openDialog: (request: DialogRequest) => void;
  queueDialog: (request: DialogRequest) => void;
}

// The AI area of the frame: the capture flow, the sidebar's inputs, the AI tab's inputs and
// the review dialog's callbacks.
export function useAiArea(input: AiAreaInput) {
  const { appSettings, updateAppSettings, providerKeys, proSummary, openDialog } = input;
  const { beginLocalRuntimeRequest, finishLocalRuntimeRequest } = useLocalRuntimeIdleStop();
  const capture = useCaptureSorting({
    appSettings,
    aiKeyState: providerKeys.aiKeyState,
    proSummary,
    onAddClassifications: input.addSortedTasks,
    onOpenReview: ({ items, status }) => input.queueDialog({ type: 'aiReview', items, status }),
    beginLocalRuntimeRequest,
    finishLocalRuntimeRequest,
  });
  const voice = useVoiceInput(appSettings.voiceLanguage, capture.appendVoiceCapture);
  const provider = capture.currentAiProvider;
  const proConfigured = proSummary.configured !== false;
  useUnavailableProFallback(appSettings.aiProvider, proConfigured, updateAppSettings);

  // Opened from the keyboard, the sidebar takes the caret into its capture; closed by its own
  // button or Escape, it gives the focus back to the title bar's AI button.
  const [captureFocusRequest, setCaptureFocusRequest] = useState(0);
  const openSidebar = (byKeyboard: boolean) => {
    if (byKeyboard) setCaptureFocusRequest((count) => count + 1);
    capture.openAi();
  };
  const toggleSidebar = (byKeyboard: boolean) => {
    if (capture.aiOpen) capture.dismissAi();
    else openSidebar(byKeyboard);
  };
  const closeSidebar = () => {
    capture.dismissAi();
    document.getElementById('aiToggleBtn')?.focus();
  };

  const markIntroSeen = () => {
    if (!appSettings.aiIntroSeen) updateAppSettings({ aiIntroSeen: true });
  };

  const openAiSettings = () => {
    if (provider.id === 'pro' && proConfigured && !proSummary.signedIn) {
      openDialog({ type: 'pro' });
    } else if (provider.id === 'pro' && proConfigured) {
      openDialog({ type: 'settings', tab: 'account' });
    } else {
      openDialog({ type: 'settings', tab: 'ai' });
    }
  };

  const testSetup = useCallback(async () => {
    const row = currentProvider(appSettings);
    const local = row.id === 'local';
    if (local) beginLocalRuntimeRequest();
    try {
      return await testAiSetup({
        provider: row,
        settings: appSettings,
        classify: requestClassification,
      });
    } finally {
      if (local) finishLocalRuntimeRequest();
    }
  }, [appSettings, beginLocalRuntimeRequest, finishLocalRuntimeRequest]);

  const sidebar: AiSidebarProps = {
    open: capture.aiOpen,
    value: capture.aiText,
    status: capture.aiStatus,
    busy: capture.aiBusy,
    provider,
    providerState: capture.currentAiProviderState,
    proConfigured,
    showIntro: !appSettings.aiIntroSeen,
    reviewFirst: appSettings.reviewAiBeforeAdd,
    micButton: createElement(MicButton, { voice, onToggle: voice.toggleVoiceInput }),
    voiceArea: createElement(VoiceSidebarArea, { voice, onDownload: voice.downloadVoiceModel }),
    onChange: capture.setAiText,
    onClassify: () => {
      markIntroSeen();
      void capture.classifyAiCapture();
    },
    onCancel: capture.cancelAiCapture,
    onClose: closeSidebar,
    onSettings: openAiSettings,
    onIntroDone: markIntroSeen,
    captureFocusRequest,
  };

  const aiTab: AiTabInputs = {
    aiKeyState: providerKeys.aiKeyState,
    aiKeyBusy: providerKeys.aiKeyBusy,
    aiKeyStatus: providerKeys.aiKeyStatus,
    proSummary,
    onSaveProviderKey: providerKeys.saveProviderKey,
    onDeleteProviderKey: providerKeys.deleteProviderKey,
    onDeleteAllProviderKeys: providerKeys.deleteAllProviderKeys,
    onRefreshProviderKeys: providerKeys.refreshAiProviderKeys,
    onTestAiSetup: testSetup,
    onOpenPro: () => openDialog({ type: 'pro', returnTo: 'settings' }),
    voiceGroup: createElement(VoiceSettingsGroup, {
      voice,
      language: appSettings.voiceLanguage,
      onLanguageChange: (voiceLanguage) => updateAppSettings({ voiceLanguage }),
    }),
  };

  return { capture, voice, sidebar, aiTab, openSidebar, toggleSidebar };
}

export type AiArea = ReturnType<typeof useAiArea>;
