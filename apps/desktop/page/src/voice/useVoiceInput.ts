import { useState } from 'react';
import { isDesktopApp } from '../bridge/bridge';
import { useBrowserSpeechInput } from './useBrowserSpeechInput';
import { useLocalVoiceInput } from './useLocalVoiceInput';
import type { TranscriptHandler, VoiceInput } from './voiceInputTypes';
import { unknownVoiceModel } from './voiceModel';

const nothing = () => undefined;

// Dictation for the page: on the desktop the on-computer speech model (the web view has no
// speech recogniser of its own), in a browser the browser's recogniser. Decided once.
export function useVoiceInput(language: string, onTranscript: TranscriptHandler): VoiceInput {
  const [local] = useState(() => isDesktopApp());
  const localInput = useLocalVoiceInput(local, language, onTranscript);
  const browser = useBrowserSpeechInput(language, onTranscript);
  if (local) return localInput;
  return {
    ...browser,
    voiceLocal: false,
    voiceBusy: false,
    voiceModel: unknownVoiceModel,
    downloadVoiceModel: nothing,
    removeVoiceModel: nothing,
  };
}
