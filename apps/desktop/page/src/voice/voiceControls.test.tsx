import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MicButton } from './MicButton';
import type { VoiceInput } from './voiceInputTypes';
import { unknownVoiceModel, type VoiceModel } from './voiceModel';
import { VoiceSettingsGroup } from './VoiceSettingsGroup';
import { VoiceSidebarArea } from './VoiceSidebarArea';

afterEach(cleanup);

const model = (patch: Partial<VoiceModel>): VoiceModel => ({
  ...unknownVoiceModel,
  known: true,
  supported: true,
  total: 190_085_487,
  ...patch,
});

function voice(patch: Partial<VoiceInput> = {}): VoiceInput {
  return {
    voiceSupported: true,
    voiceListening: false,
    voiceStatus: '',
    voiceLocal: true,
    voiceBusy: false,
    voiceModel: model({ installed: true }),
    toggleVoiceInput: vi.fn(),
    downloadVoiceModel: vi.fn(),
    removeVoiceModel: vi.fn(),
    ...patch,
  };
}

const mic = () => screen.getByRole('button', { name: /voice input$/ }) as HTMLButtonElement;

describe('MicButton', () => {
  it('reads Mic while idle and Stop while listening, and toggles', () => {
    const onToggle = vi.fn();
    const { rerender } = render(<MicButton voice={voice()} onToggle={onToggle} />);
    expect(mic().textContent).toBe('Mic');
    expect(mic().getAttribute('aria-label')).toBe('Record voice input');
    expect(mic().getAttribute('aria-pressed')).toBe('false');
    expect(mic().title).toBe('Record task text by voice');
    fireEvent.click(mic());
    expect(onToggle).toHaveBeenCalledTimes(1);
    rerender(<MicButton voice={voice({ voiceListening: true })} onToggle={onToggle} />);
    expect(mic().textContent).toBe('Stop');
    expect(mic().getAttribute('aria-label')).toBe('Stop voice input');
    expect(mic().getAttribute('aria-pressed')).toBe('true');
  });

  it.each([
    [
      'unsupported',
      { voiceSupported: false },
      'Voice input is not available here. Type or paste tasks instead.',
    ],
    ['busy', { voiceBusy: true }, 'Record task text by voice'],
    ['downloading', { voiceModel: model({ downloading: true }) }, 'Record task text by voice'],
  ])('is disabled while %s', (_label, patch, title) => {
    render(<MicButton voice={voice(patch)} onToggle={vi.fn()} />);
    expect(mic().disabled).toBe(true);
    expect(mic().title).toBe(title);
  });
});

describe('VoiceSidebarArea', () => {
  it.each([
    ['no model', voice({ voiceModel: model({ installed: false }) }), true],
    ['unknown model', voice({ voiceModel: unknownVoiceModel }), false],
    ['downloading', voice({ voiceModel: model({ downloading: true }) }), false],
    ['installed', voice(), false],
    ['browser', voice({ voiceLocal: false, voiceModel: model({ installed: false }) }), false],
  ])('with %s offers the download: %s', (_label, input, offered) => {
    const onDownload = vi.fn();
    render(
      <VoiceSidebarArea
        voice={{ ...input, voiceStatus: 'Voice captured.' }}
        onDownload={onDownload}
      />,
    );
    expect(screen.getByRole('status').textContent).toBe('Voice captured.');
    const button = screen.queryByRole('button', { name: 'Download speech model (190 MB)' });
    expect(button !== null).toBe(offered);
    if (button) {
      fireEvent.click(button);
      expect(onDownload).toHaveBeenCalledTimes(1);
    }
  });
});

describe('VoiceSidebarArea focus', () => {
  // The sidebar around the area: the Mic button (disabled on request) and the capture.
  function Sidebar({ input, micDisabled }: { input: VoiceInput; micDisabled: boolean }) {
    return (
      <aside className="ai-sidebar">
        <textarea aria-label="Tasks to classify" />
        <button type="button" className="voice-mic" disabled={micDisabled}>
          Mic
        </button>
        <VoiceSidebarArea voice={input} onDownload={vi.fn()} />
      </aside>
    );
  }

  it('waits on the progress until the Mic button is usable, then hands the focus to it', () => {
    const idle = voice({ voiceModel: model({ installed: false }) });
    const view = render(<Sidebar input={idle} micDisabled={false} />);
    const download = screen.getByRole('button', { name: 'Download speech model (190 MB)' });
    download.focus();
    fireEvent.click(download);
    const downloading = voice({
      voiceModel: model({ downloading: true }),
      voiceStatus: 'Downloading the speech model... 0%',
    });
    view.rerender(<Sidebar input={downloading} micDisabled={true} />);
    const status = screen.getByRole('status');
    expect(document.activeElement).toBe(status);
    const ready = voice({ voiceStatus: 'Speech model ready. Press Mic and talk.' });
    view.rerender(<Sidebar input={ready} micDisabled={true} />);
    expect(document.activeElement).toBe(status);
    view.rerender(<Sidebar input={ready} micDisabled={false} />);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Mic' }));
  });
});

describe('VoiceSettingsGroup', () => {
  it('chooses the language and removes an installed model', () => {
    const input = voice({ voiceStatus: 'Speech model ready. Press Mic and talk.' });
    const onLanguageChange = vi.fn();
    render(
      <VoiceSettingsGroup voice={input} language="en-US" onLanguageChange={onLanguageChange} />,
    );
    expect(screen.getByRole('heading', { name: 'Voice input' })).toBeTruthy();
    expect(screen.getByText(/Your voice is never stored or sent anywhere/)).toBeTruthy();
    expect(screen.getByText('Speech model ready. Press Mic and talk.')).toBeTruthy();
    expect(screen.getByText(/^Installed \(190 MB\)/)).toBeTruthy();
    const select = screen.getByRole('button', { name: /Voice language/ });
    expect(select.textContent).toContain('English (US)');
    fireEvent.click(select);
    expect(screen.getAllByRole('option')).toHaveLength(20);
    fireEvent.click(screen.getByRole('option', { name: 'German' }));
    expect(onLanguageChange).toHaveBeenCalledWith('de-DE');
    fireEvent.click(screen.getByRole('button', { name: 'Remove speech model' }));
    expect(input.removeVoiceModel).toHaveBeenCalledTimes(1);
  });

  it.each([
    [voice({ voiceModel: model({ installed: false }) }), 'Not downloaded', false],
    [voice({ voiceModel: model({ downloading: true }) }), 'Not downloaded', true],
  ])('offers the download of a missing model', (input, description, disabled) => {
    render(<VoiceSettingsGroup voice={input} language="en-US" onLanguageChange={vi.fn()} />);
    expect(screen.getByText(new RegExp(`^${description}`))).toBeTruthy();
    const button = screen.getByRole('button', { name: 'Download speech model (190 MB)' });
    expect((button as HTMLButtonElement).disabled).toBe(disabled);
  });

  it.each([
    [voice({ voiceLocal: false }), /may send the audio/],
    [voice({ voiceLocal: false, voiceSupported: false }), /not available here/],
    [voice({ voiceModel: unknownVoiceModel }), /never stored or sent/],
  ])('shows the note and no model row without a known local model', (input, note) => {
    render(<VoiceSettingsGroup voice={input} language="en-US" onLanguageChange={vi.fn()} />);
    expect(screen.getByText(note)).toBeTruthy();
    expect(screen.queryByText('Speech model')).toBeNull();
  });
});
