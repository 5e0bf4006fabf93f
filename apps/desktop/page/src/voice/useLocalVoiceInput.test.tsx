import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installEventBridge, removeEventBridge } from '../frame/testBridge';
import { useLocalVoiceInput, VOICE_MODEL_PROGRESS_EVENT } from './useLocalVoiceInput';

const SIZE = 190_085_487;
const state = (installed: boolean, downloading = false) => ({
  supported: true,
  installed,
  downloading,
  received: 0,
  total: SIZE,
});

type Answer = (args: Record<string, unknown>) => unknown;

// A back end whose answers come after a delay on the fake clock, so each state can be seen.
function backEnd(answers: Record<string, Answer>) {
  const payloads = new Set<(payload: unknown) => void>();
  const bridge = installEventBridge((cmd, args) => {
    const answer = answers[cmd];
    if (!answer) throw `Command ${cmd} not found`;
    return new Promise((resolve, reject) =>
      setTimeout(() => {
        try {
          resolve(answer(args));
        } catch (error) {
          reject(error);
        }
      }, 100),
    );
  });
  const host = globalThis as Record<string, unknown>;
  const shell = host.__QUILLMARK_BRIDGE__ as { listen: unknown; unlisten: unknown };
  shell.listen = (event: string, handler: (payload: unknown) => void) => {
    if (event === VOICE_MODEL_PROGRESS_EVENT) payloads.add(handler);
    return payloads.size;
  };
  shell.unlisten = () => payloads.clear();
  return {
    invoke: bridge.invoke,
    progress: (payload: unknown) => act(() => payloads.forEach((handler) => handler(payload))),
    listeners: () => payloads.size,
    calls: () => bridge.invoke.mock.calls.map(([cmd]) => cmd),
  };
}

const settle = (ms = 100) => act(async () => vi.advanceTimersByTimeAsync(ms));

function mount(onTranscript = vi.fn(), language = 'en-US', enabled = true) {
  const view = renderHook(({ lang }) => useLocalVoiceInput(enabled, lang, onTranscript), {
    initialProps: { lang: language },
  });
  return { ...view, onTranscript };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  // Hooks left mounted would still hear the next test's window events.
  cleanup();
  removeEventBridge();
  vi.useRealTimers();
});

describe('useLocalVoiceInput', () => {
  it('records, transcribes with the language of the moment and appends the trimmed text', async () => {
    const fake = backEnd({
      voice_model_state: () => state(true),
      voice_record_start: () => null,
      voice_record_stop: () => '  Pay rent \n',
    });
    const { result, rerender, onTranscript } = mount();
    expect(result.current.voiceModel.known).toBe(false);
    await settle();
    expect(result.current.voiceModel).toMatchObject({ known: true, installed: true });

    act(() => result.current.toggleVoiceInput());
    act(() => result.current.toggleVoiceInput()); // ignored while the start is in flight
    await settle();
    expect(result.current).toMatchObject({
      voiceListening: true,
      voiceBusy: false,
      voiceStatus: 'Listening... Press Stop when you finish.',
    });

    rerender({ lang: 'de-DE' });
    act(() => result.current.toggleVoiceInput());
    expect(result.current).toMatchObject({
      voiceListening: false,
      voiceBusy: true,
      voiceStatus: 'Transcribing...',
    });
    await settle();
    expect(onTranscript).toHaveBeenCalledWith('Pay rent');
    expect(result.current).toMatchObject({ voiceBusy: false, voiceStatus: 'Voice captured.' });
    expect(fake.calls()).toEqual(['voice_model_state', 'voice_record_start', 'voice_record_stop']);
    expect(fake.invoke).toHaveBeenLastCalledWith('voice_record_stop', { language: 'de-DE' });
  });

  it('asks for the model before any recording and calls nothing', async () => {
    const fake = backEnd({ voice_model_state: () => state(false) });
    const { result } = mount();
    await settle();
    act(() => result.current.toggleVoiceInput());
    await settle();
    expect(result.current.voiceStatus).toBe(
      'Voice input needs a one-time 190 MB download of the speech model. It then runs on this computer, and your voice never leaves it.',
    );
    expect(fake.calls()).toEqual(['voice_model_state']);
  });

  it.each([
    [
      'an empty transcript',
      () => '   ',
      'No words were recognised. Try again a little closer to the microphone.',
    ],
    [
      'a failed stop',
      () => {
        throw 'The recording was too short to transcribe.';
      },
      'Voice input failed: The recording was too short to transcribe.',
    ],
  ])('after %s the hook is idle again', async (_label, stop, text) => {
    backEnd({
      voice_model_state: () => state(true),
      voice_record_start: () => null,
      voice_record_stop: stop,
    });
    const { result, onTranscript } = mount();
    await settle();
    act(() => result.current.toggleVoiceInput());
    await settle();
    act(() => result.current.toggleVoiceInput());
    await settle();
    expect(onTranscript).not.toHaveBeenCalled();
    expect(result.current).toMatchObject({
      voiceListening: false,
      voiceBusy: false,
      voiceStatus: text,
    });
  });

  it('a failed start leaves it idle, and the next press starts again', async () => {
    let refuse = true;
    const fake = backEnd({
      voice_model_state: () => state(true),
      voice_record_start: () => {
        if (refuse) throw 'Voice input is already recording.';
        return null;
      },
    });
    const { result } = mount();
    await settle();
    act(() => result.current.toggleVoiceInput());
    await settle();
    expect(result.current).toMatchObject({
      voiceListening: false,
      voiceStatus: 'Voice input failed: Voice input is already recording.',
    });
    refuse = false;
    act(() => result.current.toggleVoiceInput());
    await settle();
    expect(result.current.voiceListening).toBe(true);
    expect(fake.calls().filter((cmd) => cmd === 'voice_record_start')).toHaveLength(2);
  });

  it('shows download progress, rounds down and ends with the installed model', async () => {
    const fake = backEnd({
      voice_model_state: () => state(false),
      voice_model_download: () => ({ ...state(true), received: SIZE }),
    });
    const { result } = mount();
    await settle();
    act(() => result.current.downloadVoiceModel());
    expect(result.current.voiceModel.downloading).toBe(true);
    expect(result.current.voiceStatus).toBe('Downloading the speech model... 0%');

    fake.progress([Math.floor(SIZE / 2) - 1, SIZE]);
    expect(result.current.voiceStatus).toBe('Downloading the speech model... 49%');
    fake.progress([0, 0]);
    fake.progress('garbage');
    expect(result.current.voiceModel).toMatchObject({
      downloading: true,
      received: Math.floor(SIZE / 2) - 1,
    });

    act(() => result.current.toggleVoiceInput()); // ignored while the download runs
    // The last progress event does not end the download: the command's answer does, with the
    // installed model in the same update, so nothing is offered in between.
    fake.progress([SIZE, SIZE]);
    expect(result.current.voiceModel).toMatchObject({ downloading: true, installed: false });
    await settle();
    expect(result.current.voiceModel).toMatchObject({ installed: true, downloading: false });
    expect(result.current.voiceStatus).toBe('Speech model ready. Press Mic and talk.');
    expect(fake.calls()).toEqual(['voice_model_state', 'voice_model_download']);
  });

  it('follows a download it did not start (a reloaded page) to its last progress event', async () => {
    const fake = backEnd({ voice_model_state: () => state(false, true) });
    const { result } = mount();
    await settle();
    fake.progress([1, SIZE]);
    expect(result.current.voiceModel.downloading).toBe(true);
    fake.progress([SIZE, SIZE]);
    expect(result.current.voiceModel.downloading).toBe(false);
  });

  it('a failed download stops downloading and shows the back end text', async () => {
    backEnd({
      voice_model_state: () => state(false),
      voice_model_download: () => {
        throw 'The downloaded speech model did not match the expected file.';
      },
    });
    const { result } = mount();
    await settle();
    act(() => result.current.downloadVoiceModel());
    await settle();
    expect(result.current.voiceModel).toMatchObject({ installed: false, downloading: false });
    expect(result.current.voiceStatus).toBe(
      'Voice input failed: The downloaded speech model did not match the expected file.',
    );
  });

  it('removes the model, and a failed first state read leaves the model unknown', async () => {
    backEnd({ voice_model_state: () => state(true), voice_model_remove: () => state(false) });
    const { result } = mount();
    await settle();
    act(() => result.current.removeVoiceModel());
    await settle();
    expect(result.current.voiceModel).toMatchObject({ known: true, installed: false });
    expect(result.current.voiceStatus).toBe('Speech model removed.');
    removeEventBridge();

    backEnd({
      voice_model_state: () => {
        throw 'find the app data folder: no home';
      },
    });
    const second = mount();
    await settle();
    expect(second.result.current.voiceModel.known).toBe(false);
    expect(second.result.current.voiceStatus).toBe(
      'Voice input failed: find the app data folder: no home',
    );
  });

  it('cancels a running recording on unmount, also one whose start answers late', async () => {
    const fake = backEnd({
      voice_model_state: () => state(true),
      voice_record_start: () => null,
      voice_record_cancel: () => null,
    });
    const first = mount();
    await settle();
    act(() => first.result.current.toggleVoiceInput());
    await settle();
    expect(fake.listeners()).toBe(1);
    first.unmount();
    expect(fake.listeners()).toBe(0);
    expect(fake.calls()).toContain('voice_record_cancel');

    const second = mount();
    await settle();
    act(() => second.result.current.toggleVoiceInput());
    second.unmount();
    await settle();
    expect(fake.calls().filter((cmd) => cmd === 'voice_record_cancel')).toHaveLength(2);
  });

  it('cancels a running recording when the page goes away (a reload unmounts nothing)', async () => {
    const fake = backEnd({
      voice_model_state: () => state(true),
      voice_record_start: () => null,
      voice_record_cancel: () => null,
    });
    const { result, unmount } = mount();
    await settle();
    act(() => window.dispatchEvent(new Event('pagehide')));
    expect(fake.calls()).not.toContain('voice_record_cancel');

    act(() => result.current.toggleVoiceInput());
    await settle();
    expect(result.current.voiceListening).toBe(true);
    act(() => window.dispatchEvent(new Event('pagehide')));
    expect(fake.calls().filter((cmd) => cmd === 'voice_record_cancel')).toHaveLength(1);
    expect(result.current.voiceListening).toBe(false);
    expect(result.current.voiceStatus).toBe('');
    // Nothing is left to cancel: neither a second pagehide nor the unmount calls it again.
    act(() => window.dispatchEvent(new Event('pagehide')));
    unmount();
    expect(fake.calls().filter((cmd) => cmd === 'voice_record_cancel')).toHaveLength(1);
  });

  it('does nothing while disabled', async () => {
    const fake = backEnd({ voice_model_state: () => state(true) });
    const { result } = mount(vi.fn(), 'en-US', false);
    act(() => {
      result.current.toggleVoiceInput();
      result.current.downloadVoiceModel();
    });
    await settle();
    expect(fake.calls()).toEqual([]);
    expect(result.current.voiceSupported).toBe(false);
  });
});
