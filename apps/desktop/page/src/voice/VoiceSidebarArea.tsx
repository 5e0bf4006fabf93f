import { useTranslator } from '../texts';
import type { VoiceInput } from './voiceInputTypes';

export interface VoiceSidebarAreaProps {
  voice: Pick<VoiceInput, 'voiceStatus' | 'voiceLocal' | 'voiceModel'>;
  onDownload: () => void;
}

// The dictation status under the capture, and the speech-model download while none is here.
export function VoiceSidebarArea({ voice, onDownload }: VoiceSidebarAreaProps) {
  const { t } = useTranslator();
  const model = voice.voiceModel;
  const offerDownload = voice.voiceLocal && model.known && !model.installed && !model.downloading;
  return (
    <>
      {voice.voiceStatus ? (
        <p className="ai-status voice-status" role="status">
          {voice.voiceStatus}
        </p>
      ) : null}
      {offerDownload ? (
        <button type="button" className="ai-settings-btn" onClick={onDownload}>
          {t('voice.localDownload')}
        </button>
      ) : null}
    </>
  );
}
