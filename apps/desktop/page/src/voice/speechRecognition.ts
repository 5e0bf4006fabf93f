// The browser's speech recogniser, where the window offers one, and reading its events.
import { translate } from '../texts';

export interface SpeechAlternativeLike {
  transcript?: unknown;
}

export interface SpeechResultLike {
  isFinal?: boolean;
  readonly length?: number;
  [index: number]: SpeechAlternativeLike | undefined;
}

export interface SpeechResultEventLike {
  resultIndex?: unknown;
  results?: ArrayLike<SpeechResultLike> | null;
}

export interface SpeechRecognizer {
  lang: string;
  continuous: boolean;
  interimResults: boolean;
  maxAlternatives: number;
  onstart: (() => void) | null;
  onresult: ((event: SpeechResultEventLike) => void) | null;
  onerror: ((event: unknown) => void) | null;
  onend: (() => void) | null;
  start(): void;
  stop(): void;
}

type RecognizerClass = new () => SpeechRecognizer;

function recognizerClass(scope: unknown): RecognizerClass | null {
  if (scope === null || typeof scope !== 'object') return null;
  const host = scope as Record<string, unknown>;
  const found = host.SpeechRecognition ?? host.webkitSpeechRecognition;
  return typeof found === 'function' ? (found as RecognizerClass) : null;
}

const defaultScope = () => (typeof window === 'undefined' ? null : window);

export function hasBrowserSpeechRecognition(scope: unknown = defaultScope()): boolean {
  return recognizerClass(scope) !== null;
}

/** A recogniser for one utterance with interim results; throws when the window has none. */
export function createSpeechRecognizer(language: string, scope: unknown = defaultScope()) {
  const Recognizer = recognizerClass(scope);
  if (!Recognizer) throw new Error(translate('voice.unsupported'));
  const recognizer = new Recognizer();
  recognizer.lang = language;
  recognizer.continuous = false;
  recognizer.interimResults = true;
  recognizer.maxAlternatives = 1;
  return recognizer;
}

export function collapseWhitespace(value: unknown): string {
  return String(value ?? '')
    .replace(/\s+/gu, ' ')
    .trim();
}

/** The text of a result event from its result index on; only final results unless told. */
export function speechResultText(event: SpeechResultEventLike, finalOnly = true): string {
  const results = event.results;
  if (!results) return '';
  const start = Number.isInteger(event.resultIndex) ? (event.resultIndex as number) : 0;
  const parts: string[] = [];
  for (let index = Math.max(0, start); index < results.length; index += 1) {
    const result = results[index];
    if (!result || (finalOnly && !result.isFinal)) continue;
    const transcript = result[0]?.transcript;
    if (typeof transcript === 'string' && transcript !== '') parts.push(transcript);
  }
  return collapseWhitespace(parts.join(' '));
}

/** The status text of a recogniser's failure. */
export function speechErrorMessage(error: unknown): string {
  const record =
    error !== null && typeof error === 'object' ? (error as Record<string, unknown>) : {};
  const code =
    typeof record.error === 'string' && record.error !== ''
      ? record.error
      : typeof record.message === 'string'
        ? record.message
        : typeof error === 'string'
          ? error
          : '';
  const text = code.toLowerCase();
  if (text.includes('not-allowed') || text.includes('permission')) {
    return translate('voice.permissionDenied');
  }
  if (text.includes('no-speech')) return translate('voice.noSpeech');
  if (text.includes('network')) return translate('voice.networkFailed');
  return translate('voice.stoppedEarly');
}
