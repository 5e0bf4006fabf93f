import { useTranslator } from '../texts';
import type { VoiceInput } from './voiceInputTypes';

export interface MicButtonProps {
  voice: Pick<VoiceInput, 'voiceSupported' | 'voiceListening' | 'voiceBusy' | 'voiceModel'>;
  onToggle: () => void;
}

// Starts and stops dictation into the capture.
export function MicButton({ voice, onToggle }: MicButtonProps) {
  const { t } = useTranslator();
  const listening = voice.voiceListening;
  return (
    <button
      type="button"
      className={listening ? 'voice-mic is-listening' : 'voice-mic'}
      aria-label={t(listening ? 'voice.stopLabel' : 'voice.recordLabel')}
      aria-pressed={listening}
      title={t(voice.voiceSupported ? 'voice.recordTitle' : 'voice.unsupported')}
      disabled={!voice.voiceSupported || voice.voiceBusy || voice.voiceModel.downloading}
      onClick={onToggle}
    >
      <span className="voice-mic-dot" aria-hidden="true" />
      {t(listening ? 'voice.stop' : 'voice.mic')}
    </button>
  );
}
