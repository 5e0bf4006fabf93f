import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppRoot } from '../AppRoot';
import { installEventBridge, removeEventBridge } from './testBridge';

const settings = {
  onboardingCompleted: true,
  onboardingVersion: 1,
  aiProvider: 'local',
  aiIntroSeen: true,
  voiceLanguage: 'fr-FR',
};

function backEnd(installed: { value: boolean }) {
  return installEventBridge((cmd) => {
    if (cmd === 'app_consume_quick_add_request') return false;
    if (cmd === 'voice_model_state' || cmd === 'voice_model_download') {
      if (cmd === 'voice_model_download') installed.value = true;
      const received = installed.value ? 190_085_487 : 0;
      return {
        supported: true,
        installed: installed.value,
        downloading: false,
        received,
        total: 190_085_487,
      };
    }
    if (cmd === 'voice_record_stop') return ' Call the bank ';
    return null;
  });
}

describe('AppFrame dictation', () => {
  beforeEach(() => {
    localStorage.setItem('quillmark-ai-next.appSettings', JSON.stringify(settings));
  });
  afterEach(() => {
    cleanup();
    removeEventBridge();
    localStorage.clear();
  });

  it('downloads the model from the sidebar, then dictates a line into the capture', async () => {
    const installed = { value: false };
    const { invoke } = backEnd(installed);
    render(<AppRoot />);
    await act(async () => undefined);
    fireEvent.click(screen.getByRole('button', { name: 'Toggle AI Classifier sidebar' }));
    const sidebar = screen.getByRole('complementary', { name: 'AI Classifier sidebar' });
    const capture = within(sidebar).getByLabelText('Tasks to classify') as HTMLTextAreaElement;
    fireEvent.change(capture, { target: { value: 'Pay rent' } });

    const mic = within(sidebar).getByRole('button', { name: 'Record voice input' });
    await act(async () => fireEvent.click(mic));
    expect(within(sidebar).getByText(/needs a one-time 190 MB download/)).toBeTruthy();

    await act(async () =>
      fireEvent.click(
        within(sidebar).getByRole('button', { name: 'Download speech model (190 MB)' }),
      ),
    );
    expect(within(sidebar).getByText('Speech model ready. Press Mic and talk.')).toBeTruthy();
    expect(
      within(sidebar).queryByRole('button', { name: 'Download speech model (190 MB)' }),
    ).toBeNull();

    await act(async () => fireEvent.click(mic));
    expect(within(sidebar).getByRole('button', { name: 'Stop voice input' })).toBeTruthy();
    await act(async () => fireEvent.click(mic));
    expect(capture.value).toBe('Pay rent\nCall the bank');
    expect(within(sidebar).getByText('Voice captured.')).toBeTruthy();
    expect(invoke).toHaveBeenCalledWith('voice_record_stop', { language: 'fr-FR' });
  });

  it('keeps the focus where the person works: into the capture, along the download, back to AI', async () => {
    let finish = () => {};
    const downloaded = new Promise<void>((resolve) => (finish = resolve));
    const { emit } = installEventBridge(async (cmd) => {
      if (cmd === 'app_consume_quick_add_request') return false;
      if (cmd === 'voice_model_download') await downloaded;
      if (cmd === 'voice_model_state' || cmd === 'voice_model_download') {
        const installed = cmd === 'voice_model_download';
        return { supported: true, installed, downloading: false, received: 0, total: 1 };
      }
      return null;
    });
    render(<AppRoot />);
    await act(async () => undefined);
    const toggle = screen.getByRole('button', { name: 'Toggle AI Classifier sidebar' });
    const sidebar = () => screen.getByRole('complementary', { name: 'AI Classifier sidebar' });
    const focused = () => document.activeElement as HTMLElement;

    // Enter on the toggle (a click without a pointer) puts the caret into the capture.
    toggle.focus();
    await act(async () => void fireEvent.click(toggle, { detail: 0 }));
    expect(focused()).toBe(within(sidebar()).getByLabelText('Tasks to classify'));
    // Escape closes the sidebar and gives the focus back to the toggle.
    await act(async () => void fireEvent.keyDown(focused(), { key: 'Escape' }));
    expect(toggle.getAttribute('aria-pressed')).toBe('false');
    expect(focused()).toBe(toggle);

    // A pointer click leaves the focus on the toggle; the close button hands it back there.
    await act(async () => void fireEvent.click(toggle, { detail: 1 }));
    expect(focused()).toBe(toggle);
    const download = within(sidebar()).getByRole('button', {
      name: 'Download speech model (190 MB)',
    });
    download.focus();
    await act(async () => void fireEvent.click(download));
    const progress = within(sidebar()).getByText('Downloading the speech model... 0%');
    expect(focused()).toBe(progress);
    // The last progress event comes before the command's answer: the focus waits on the progress
    // until the Mic button is there to take it.
    await act(async () => emit('voice-model-progress', [1, 1]));
    expect(focused()).toBe(progress);
    await act(async () => finish());
    expect(within(sidebar()).getByText('Speech model ready. Press Mic and talk.')).toBeTruthy();
    expect(focused()).toBe(within(sidebar()).getByRole('button', { name: 'Record voice input' }));

    const close = within(sidebar()).getByRole('button', { name: 'Close AI Classifier sidebar' });
    close.focus();
    await act(async () => void fireEvent.click(close));
    expect(focused()).toBe(toggle);
  });
});
