import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SpeechRecognizer, SpeechResultEventLike } from './speechRecognition';
import { useBrowserSpeechInput } from './useBrowserSpeechInput';

const host = window as unknown as Record<string, unknown>;
let made: FakeRecognizer[] = [];

class FakeRecognizer implements SpeechRecognizer {
  lang = '';
  continuous = true;
  interimResults = false;
  maxAlternatives = 0;
  onstart: (() => void) | null = null;
  onresult: ((event: SpeechResultEventLike) => void) | null = null;
  onerror: ((event: unknown) => void) | null = null;
  onend: (() => void) | null = null;
  start = vi.fn();
  stop = vi.fn();
  constructor() {
    made.push(this);
  }
}

const results = (text: string, isFinal: boolean) => ({
  resultIndex: 0,
  results: [Object.assign([{ transcript: text }], { isFinal })],
});
const nextTurn = () => act(async () => Promise.resolve());

afterEach(() => {
  delete host.webkitSpeechRecognition;
  made = [];
});

describe('useBrowserSpeechInput', () => {
  it('listens, delivers a final result and stops on the first press', async () => {
    host.webkitSpeechRecognition = FakeRecognizer;
    const onTranscript = vi.fn();
    const { result } = renderHook(() => useBrowserSpeechInput('xx', onTranscript));
    act(() => result.current.toggleVoiceInput());
    const [first] = made;
    expect(first.lang).toBe('en-US');
    act(() => first.onstart?.());
    expect(result.current).toMatchObject({ voiceListening: true, voiceStatus: 'Listening...' });
    act(() => first.onresult?.(results('call', false)));
    expect(result.current.voiceStatus).toBe('Listening: call');
    act(() => first.onresult?.(results('call mom', true)));
    expect(onTranscript).toHaveBeenCalledWith('call mom');
    expect(result.current.voiceStatus).toBe('Voice captured.');

    await nextTurn();
    act(() => result.current.toggleVoiceInput());
    expect(first.stop).toHaveBeenCalledTimes(1);
    expect(result.current).toMatchObject({
      voiceListening: false,
      voiceStatus: 'Voice input stopped.',
    });
  });

  it('a second press passes the interim text on at once and starts anew', async () => {
    host.webkitSpeechRecognition = FakeRecognizer;
    const onTranscript = vi.fn();
    const { result } = renderHook(() => useBrowserSpeechInput('de-DE', onTranscript));
    act(() => result.current.toggleVoiceInput());
    act(() => made[0].onresult?.(results('buy milk', false)));
    await nextTurn();
    act(() => result.current.toggleVoiceInput());
    act(() => result.current.toggleVoiceInput()); // same turn: ignored
    await nextTurn();
    act(() => result.current.toggleVoiceInput());
    expect(onTranscript).toHaveBeenCalledWith('buy milk');
    expect(made).toHaveLength(2);
    act(() => made[0].onend?.()); // the retired one changes nothing
    expect(onTranscript).toHaveBeenCalledTimes(1);
  });

  it('maps errors and reports a missing recogniser', async () => {
    host.webkitSpeechRecognition = FakeRecognizer;
    const { result } = renderHook(() => useBrowserSpeechInput('en-US', vi.fn()));
    act(() => result.current.toggleVoiceInput());
    act(() => made[0].onerror?.({ error: 'not-allowed' }));
    expect(result.current.voiceStatus).toBe('Microphone permission was not granted.');
    delete host.webkitSpeechRecognition;
    await nextTurn();
    act(() => result.current.toggleVoiceInput());
    expect(result.current).toMatchObject({
      voiceSupported: false,
      voiceStatus: 'Voice input is not available here. Type or paste tasks instead.',
    });
  });

  it('stops the recogniser when unmounted', () => {
    host.webkitSpeechRecognition = FakeRecognizer;
    const { result, unmount } = renderHook(() => useBrowserSpeechInput('en-US', vi.fn()));
    act(() => result.current.toggleVoiceInput());
    unmount();
    expect(made[0].stop).toHaveBeenCalledTimes(1);
    expect(made[0].onend).toBeNull();
  });
});
