import { useCallback, useEffect, useRef, useState } from 'react';
import { translate } from '../texts';
import {
  createSpeechRecognizer,
  hasBrowserSpeechRecognition,
  speechErrorMessage,
  speechResultText,
  type SpeechRecognizer,
} from './speechRecognition';
import type { TranscriptHandler } from './voiceInputTypes';
import { voiceLanguageOrDefault } from '../settings/voiceLanguages';

// Dictation through the browser's own recogniser, one utterance per press.
export function useBrowserSpeechInput(language: string, onTranscript: TranscriptHandler) {
  const [supported, setSupported] = useState(() => hasBrowserSpeechRecognition());
  const [listening, setListening] = useState(false);
  const [status, setStatusState] = useState('');

  const mounted = useRef(false);
  const current = useRef<SpeechRecognizer | null>(null);
  const stopping = useRef<SpeechRecognizer | null>(null);
  const interim = useRef('');
  const generation = useRef(0);
  const guard = useRef(false);
  const latest = useRef({ language, onTranscript });
  latest.current = { language, onTranscript };

  const setStatus = useCallback((text: string) => {
    if (mounted.current) setStatusState(text);
  }, []);

  const retire = useCallback((recognizer: SpeechRecognizer, stop: boolean) => {
    if (current.current === recognizer) current.current = null;
    stopping.current = null;
    interim.current = '';
    generation.current += 1;
    recognizer.onstart = null;
    recognizer.onresult = null;
    recognizer.onerror = null;
    recognizer.onend = null;
    if (stop) {
      try {
        recognizer.stop();
      } catch {
        // already stopped
      }
    }
  }, []);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      if (current.current) retire(current.current, true);
      else generation.current += 1;
    };
  }, [retire]);

  const toggleVoiceInput = useCallback(() => {
    if (!mounted.current || guard.current) return;
    guard.current = true;
    queueMicrotask(() => {
      guard.current = false;
    });

    const running = current.current;
    if (running && stopping.current !== running) {
      stopping.current = running;
      try {
        running.stop();
      } catch {
        // the end event still follows or never mattered
      }
      setListening(false);
      setStatus(translate('voice.stopped'));
      return;
    }
    if (running) {
      const pending = interim.current;
      retire(running, false);
      if (pending !== '') latest.current.onTranscript(pending);
    }
    if (!hasBrowserSpeechRecognition()) {
      setSupported(false);
      setStatus(translate('voice.unsupported'));
      return;
    }
    let recognizer: SpeechRecognizer;
    try {
      recognizer = createSpeechRecognizer(voiceLanguageOrDefault(latest.current.language));
    } catch (error) {
      setSupported(false);
      const message = error instanceof Error && error.message ? error.message : '';
      setStatus(message || translate('voice.unsupported'));
      return;
    }
    setSupported(true);
    generation.current += 1;
    const mine = generation.current;
    current.current = recognizer;
    const live = () =>
      mounted.current && current.current === recognizer && generation.current === mine;
    const deliver = (text: string) => {
      interim.current = '';
      latest.current.onTranscript(text);
      if (current.current === recognizer) setStatus(translate('voice.captured'));
    };

    recognizer.onstart = () => {
      if (!live() || stopping.current === recognizer) return;
      setListening(true);
      setStatus(translate('voice.listening'));
    };
    recognizer.onresult = (event) => {
      if (!live()) return;
      const finalText = speechResultText(event);
      if (finalText !== '') {
        deliver(finalText);
        return;
      }
      interim.current = speechResultText(event, false);
      if (stopping.current !== recognizer) {
        setStatus(translate('voice.listeningInterim', { text: interim.current }));
      }
    };
    recognizer.onerror = (event) => {
      if (!live()) return;
      retire(recognizer, false);
      setListening(false);
      setStatus(speechErrorMessage(event));
    };
    recognizer.onend = () => {
      if (!live()) return;
      const pending = interim.current;
      if (pending !== '') deliver(pending);
      retire(recognizer, false);
      setListening(false);
    };
    try {
      recognizer.start();
    } catch (error) {
      retire(recognizer, false);
      setListening(false);
      setStatus(speechErrorMessage(error));
    }
  }, [retire, setStatus]);

  return {
    voiceSupported: supported,
    voiceListening: listening,
    voiceStatus: status,
    toggleVoiceInput,
  };
}
