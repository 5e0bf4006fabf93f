import { describe, expect, it } from 'vitest';
import {
  createSpeechRecognizer,
  hasBrowserSpeechRecognition,
  speechErrorMessage,
  speechResultText,
} from './speechRecognition';

const result = (transcript: string, isFinal: boolean) =>
  Object.assign([{ transcript }], { isFinal });

describe('speech recognition helpers', () => {
  it('finds the standard or the prefixed recogniser', () => {
    class Fake {}
    expect(hasBrowserSpeechRecognition({ webkitSpeechRecognition: Fake })).toBe(true);
    expect(hasBrowserSpeechRecognition({ SpeechRecognition: Fake })).toBe(true);
    expect(hasBrowserSpeechRecognition({})).toBe(false);
    expect(() => createSpeechRecognizer('en-US', {})).toThrow('Voice input is not available here');
    const made = createSpeechRecognizer('de-DE', { SpeechRecognition: Fake });
    expect(made).toMatchObject({
      lang: 'de-DE',
      continuous: false,
      interimResults: true,
      maxAlternatives: 1,
    });
  });

  it('joins results from the result index, final ones only unless told', () => {
    const results = [
      result('skipped', true),
      result(' call\nmom ', true),
      result('maybe', false),
      result('', true),
    ];
    expect(speechResultText({ resultIndex: 1, results })).toBe('call mom');
    expect(speechResultText({ resultIndex: 1, results }, false)).toBe('call mom maybe');
    expect(speechResultText({ resultIndex: 'x', results })).toBe('skipped call mom');
    expect(speechResultText({})).toBe('');
  });

  it.each([
    [{ error: 'not-allowed' }, 'Microphone permission was not granted.'],
    [{ message: 'Permission dismissed' }, 'Microphone permission was not granted.'],
    [{ error: 'no-speech' }, 'No speech was detected.'],
    [{ error: 'NETWORK' }, 'Voice recognition could not reach its speech service.'],
    [{ error: 'aborted' }, 'Voice input stopped before a transcript was captured.'],
    [null, 'Voice input stopped before a transcript was captured.'],
  ])('error %j reads %j', (error, text) => {
    expect(speechErrorMessage(error)).toBe(text);
  });
});
