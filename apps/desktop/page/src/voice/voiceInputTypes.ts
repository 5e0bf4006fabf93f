import type { VoiceModel } from './voiceModel';

// What every voice hook gives the page.
export interface VoiceInput {
  voiceSupported: boolean;
  voiceListening: boolean;
  voiceStatus: string;
  voiceLocal: boolean;
  voiceBusy: boolean;
  voiceModel: VoiceModel;
  toggleVoiceInput: () => void;
  downloadVoiceModel: () => void;
  removeVoiceModel: () => void;
}

export type TranscriptHandler = (transcript: string) => void;
