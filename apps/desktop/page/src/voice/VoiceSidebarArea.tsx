import { useEffect, useRef } from 'react';
import { useTranslator } from '../texts';
import { focusFirst, focusIsLost } from '../views/viewFocus';
import type { VoiceInput } from './voiceInputTypes';

export interface VoiceSidebarAreaProps {
  voice: Pick<VoiceInput, 'voiceStatus' | 'voiceLocal' | 'voiceModel'>;
  onDownload: () => void;
}

// The dictation status under the capture, and the speech-model download while none is here.
// The download button gives way to the progress while the model comes, so the focus follows:
// to the progress, then to the Mic button once the model is ready (back to the button when the
// download failed).
export function VoiceSidebarArea({ voice, onDownload }: VoiceSidebarAreaProps) {
  const { t } = useTranslator();
  const model = voice.voiceModel;
  const offerDownload = voice.voiceLocal && model.known && !model.installed && !model.downloading;
  const status = useRef<HTMLParagraphElement>(null);
  const download = useRef<HTMLButtonElement>(null);
  const following = useRef(false);

  // Runs after every drawing while the focus follows, so it is handed over only once the control
  // that takes it is drawn and usable; until then it stays on the progress.
  useEffect(() => {
    if (!following.current) return;
    const sidebar = (status.current ?? download.current)?.closest('.ai-sidebar');
    const field = sidebar?.querySelector<HTMLElement>('textarea');
    const onStatus = document.activeElement === status.current;
    if (!model.downloading && !onStatus && !focusIsLost()) {
      following.current = false;
      return;
    }
    const mic = sidebar?.querySelector<HTMLElement>('.voice-mic');
    const target = model.downloading ? null : model.installed ? mic : download.current;
    if (target && target.isConnected && !target.matches(':disabled')) {
      following.current = false;
      focusFirst([target, field]);
    } else if (focusIsLost()) {
      focusFirst([status.current, field]);
    }
  });

  return (
    <>
      {voice.voiceStatus ? (
        <p ref={status} className="ai-status voice-status" role="status" tabIndex={-1}>
          {voice.voiceStatus}
        </p>
      ) : null}
      {offerDownload ? (
        <button
          ref={download}
          type="button"
          className="ai-settings-btn"
          onClick={() => {
            following.current = true;
            onDownload();
          }}
        >
          {t('voice.localDownload')}
        </button>
      ) : null}
    </>
  );
}
