import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke, listen, type Unlisten } from '../bridge/bridge';
import { errorText } from '../shared/errorText';
import { translate } from '../texts';
import type { TranscriptHandler, VoiceInput } from './voiceInputTypes';
import {
  downloadPercent,
  downloadProgress,
  unknownVoiceModel,
  voiceModelFromAnswer,
  type VoiceModel,
} from './voiceModel';

export const VOICE_MODEL_PROGRESS_EVENT = 'voice-model-progress';

const failure = (error: unknown) =>
  translate('voice.localFailed', { detail: errorText(error, String(error)) });

// Dictation on this computer: the back end records the microphone and transcribes with the
// downloaded speech model. One step (start, stop, download, removal) runs at a time.
export function useLocalVoiceInput(
  enabled: boolean,
  language: string,
  onTranscript: TranscriptHandler,
): VoiceInput {
  const [voiceModel, setVoiceModel] = useState<VoiceModel>(unknownVoiceModel);
  const [listening, setListening] = useState(false);
  const [busy, setBusy] = useState(false);
  const [status, setStatusState] = useState('');

  const mounted = useRef(false);
  const inFlight = useRef(false);
  const recording = useRef(false);
  // This page's download command runs: its answer, not the last progress event, ends it.
  const downloadRunning = useRef(false);
  const model = useRef(voiceModel);
  model.current = voiceModel;
  const latest = useRef({ language, onTranscript });
  latest.current = { language, onTranscript };

  const setStatus = useCallback((text: string) => {
    if (mounted.current) setStatusState(text);
  }, []);

  useEffect(() => {
    mounted.current = true;
    if (!enabled) {
      return () => {
        mounted.current = false;
      };
    }
    let active = true;
    let unlisten: Unlisten | undefined;
    // Ends the back end's recording of this page, if it has one; the audio is dropped.
    const cancelRecording = () => {
      if (!recording.current) return false;
      recording.current = false;
      invoke('voice_record_cancel').catch(() => undefined);
      return true;
    };
    // A reload or a page closing never unmounts the hook: the page going away ends the
    // recording too, so the next page's Mic starts a fresh one.
    const onPageHide = () => {
      if (!cancelRecording()) return;
      setListening(false);
      setStatus('');
    };
    window.addEventListener('pagehide', onPageHide);
    invoke('voice_model_state').then(
      (answer) => {
        if (active) setVoiceModel(voiceModelFromAnswer(answer));
      },
      (error: unknown) => {
        if (active) setStatus(failure(error));
      },
    );
    listen(VOICE_MODEL_PROGRESS_EVENT, (payload) => {
      if (!active) return;
      const [received, total] = downloadProgress(payload);
      if (total <= 0) return;
      const downloading = downloadRunning.current || received < total;
      setVoiceModel((current) => ({ ...current, downloading, received, total }));
      if (received < total) {
        setStatus(
          translate('voice.localDownloading', { percent: downloadPercent(received, total) }),
        );
      }
    }).then(
      (stop) => {
        if (active) unlisten = stop;
        else stop();
      },
      () => undefined,
    );
    return () => {
      active = false;
      mounted.current = false;
      unlisten?.();
      window.removeEventListener('pagehide', onPageHide);
      cancelRecording();
    };
  }, [enabled, setStatus]);

  // Runs one step unless another is in flight; the step's answer is dropped once unmounted.
  const step = useCallback(
    async (body: () => Promise<void>) => {
      if (!enabled || inFlight.current) return;
      inFlight.current = true;
      try {
        await body();
      } finally {
        inFlight.current = false;
        if (mounted.current) setBusy(false);
      }
    },
    [enabled],
  );

  const downloadVoiceModel = useCallback(() => {
    void step(async () => {
      setVoiceModel((current) => ({ ...current, downloading: true }));
      setStatus(translate('voice.localDownloading', { percent: 0 }));
      downloadRunning.current = true;
      try {
        const answer = await invoke('voice_model_download');
        if (!mounted.current) return;
        setVoiceModel(voiceModelFromAnswer(answer));
        setStatus(translate('voice.localReady'));
      } catch (error) {
        if (!mounted.current) return;
        setVoiceModel((current) => ({ ...current, downloading: false }));
        setStatus(failure(error));
      } finally {
        downloadRunning.current = false;
      }
    });
  }, [step, setStatus]);

  const removeVoiceModel = useCallback(() => {
    void step(async () => {
      try {
        const answer = await invoke('voice_model_remove');
        if (!mounted.current) return;
        setVoiceModel(voiceModelFromAnswer(answer));
        setStatus(translate('voice.localRemoved'));
      } catch (error) {
        setStatus(failure(error));
      }
    });
  }, [step, setStatus]);

  const toggleVoiceInput = useCallback(() => {
    void step(async () => {
      try {
        if (recording.current) {
          recording.current = false;
          setListening(false);
          setBusy(true);
          setStatus(translate('voice.localTranscribing'));
          const answer = await invoke<unknown>('voice_record_stop', {
            language: latest.current.language,
          });
          if (!mounted.current) return;
          const transcript = typeof answer === 'string' ? answer.trim() : '';
          if (transcript !== '') {
            latest.current.onTranscript(transcript);
            setStatus(translate('voice.captured'));
          } else {
            setStatus(translate('voice.localNothingHeard'));
          }
          return;
        }
        if (!model.current.installed) {
          setStatus(translate('voice.localModelNeeded'));
          return;
        }
        await invoke('voice_record_start');
        if (!mounted.current) {
          // The page went away while the microphone started: nobody is left to stop it.
          invoke('voice_record_cancel').catch(() => undefined);
          return;
        }
        recording.current = true;
        setListening(true);
        setStatus(translate('voice.localListening'));
      } catch (error) {
        recording.current = false;
        if (!mounted.current) return;
        setListening(false);
        setStatus(failure(error));
      }
    });
  }, [step, setStatus]);

  return {
    voiceSupported: enabled,
    voiceListening: listening,
    voiceStatus: status,
    voiceLocal: enabled,
    voiceBusy: busy,
    voiceModel,
    toggleVoiceInput,
    downloadVoiceModel,
    removeVoiceModel,
  };
}
