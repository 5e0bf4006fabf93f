import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ProviderKeyState } from '../../ai/aiProviders';
import { deferred } from '../../dialogs/testing';
import { normalizeAppSettings, type AppSettings } from '../../settings/appSettings';
import { renderSettings } from '../settingsDialogFixture';
import type { AiTabInputs } from '../../ai/aiTabTypes';
import { AiSettingsTab } from './AiSettingsTab';

afterEach(cleanup);

const keys = (saved: Record<string, string> = {}): ProviderKeyState => ({
  supported: true,
  message: 'Provider keys are stored in the operating system credential store.',
  providers: [
    ['gemini', 'Gemini'],
    ['openai', 'OpenAI'],
    ['anthropic', 'Anthropic'],
    ['groq', 'Groq'],
  ].map(([id, label]) => ({ id, label, hasKey: id in saved, masked: saved[id] ?? '' })),
});

function inputs(overrides: Partial<AiTabInputs> = {}): AiTabInputs {
  return {
    aiKeyState: keys(),
    aiKeyBusy: false,
    aiKeyStatus: '',
    proSummary: { signedIn: false, configured: false },
    onSaveProviderKey: vi.fn(async () => true),
    onDeleteProviderKey: vi.fn(),
    onDeleteAllProviderKeys: vi.fn(async () => true),
    onRefreshProviderKeys: vi.fn(),
    onTestAiSetup: vi.fn(async () => ({ ok: true, message: 'Gemini answered with g in 1.0s.' })),
    onOpenPro: vi.fn(),
    copyText: vi.fn(async () => undefined),
    ...overrides,
  };
}

function Harness({ start, tab }: { start: Partial<AppSettings>; tab: AiTabInputs }) {
  const [settings, setSettings] = useState(() => normalizeAppSettings(start));
  return (
    <AiSettingsTab
      {...tab}
      settings={settings}
      onSettingsChange={(patch) => setSettings((current) => ({ ...current, ...patch }))}
    />
  );
}

const typeButton = () => screen.getByRole('button', { name: 'Sort tasks with' });
function chooseType(label: string) {
  fireEvent.click(typeButton());
  fireEvent.click(screen.getByRole('option', { name: label }));
}

describe('AiSettingsTab', () => {
  it('is placed in the settings dialog and opens for tab "ai"', () => {
    renderSettings({ initialTab: 'ai', aiTab: inputs() });
    expect(screen.getByRole('tab', { name: 'AI' }).getAttribute('aria-selected')).toBe('true');
    expect(typeButton().textContent).toContain('No AI');
    expect(screen.getByText('You sort tasks yourself, and no task text leaves this computer.'));
    expect(screen.queryByText('When AI sorts')).toBeNull();
  });

  it('chooses the first cloud provider with a key, and Gemini when none has', () => {
    const tab = inputs({ aiKeyState: keys({ groq: 'gsk_...abcd' }) });
    render(<Harness start={{ aiProvider: 'none' }} tab={tab} />);
    chooseType('Your own API key');
    expect(screen.getByRole('button', { name: 'Provider' }).textContent).toContain('Groq');
    expect(screen.getByText('Ready. Using Groq.').className).toContain('is-success');
    const saved = screen.getByRole('list', { name: 'Saved provider keys' });
    expect(saved.textContent).toBe('GroqSaved (gsk_...abcd)');
    chooseType('No AI');
    cleanup();
    render(<Harness start={{ aiProvider: 'none' }} tab={inputs()} />);
    chooseType('Your own API key');
    expect(screen.getByRole('button', { name: 'Provider' }).textContent).toContain('Gemini');
    expect(screen.getByText('Paste your Gemini API key to start.')).toBeTruthy();
    expect(screen.getByText('No keys saved yet')).toBeTruthy();
  });

  it('says what the sidebar says of a key in a locked keyring', () => {
    const state = keys({ gemini: '' });
    state.providers[0] = { ...state.providers[0], locked: true };
    render(<Harness start={{ aiProvider: 'gemini' }} tab={inputs({ aiKeyState: state })} />);
    expect(
      screen.getByText('Your keyring is locked. It asks for its password when you sort.').className,
    ).toContain('is-success');
    expect(screen.queryByText('Ready. Using Gemini.')).toBeNull();
    expect(screen.getByRole('list', { name: 'Saved provider keys' }).textContent).toBe(
      'GeminiSaved (keyring locked)',
    );
  });

  it('checks the key format while typing and clears the draft after a save', async () => {
    const tab = inputs();
    render(<Harness start={{ aiProvider: 'openai' }} tab={tab} />);
    const field = screen.getByLabelText('API key') as HTMLInputElement;
    expect(field.placeholder).toBe('Paste OpenAI API key');
    const save = screen.getByRole('button', { name: 'Save key' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Delete key' }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    fireEvent.change(field, { target: { value: 'sk-short' } });
    expect(screen.getByText('OpenAI keys should be at least 40 characters.').className).toContain(
      'is-warning',
    );
    const key = `sk-${'a'.repeat(40)}`;
    fireEvent.change(field, { target: { value: key } });
    expect(screen.getByText('OpenAI key format looks valid.').className).toContain('is-success');
    await act(async () => fireEvent.click(save));
    expect(tab.onSaveProviderKey).toHaveBeenCalledWith('openai', key);
    expect(field.value).toBe('');
    expect(
      screen.getByText('Provider keys are stored in the operating system credential store.'),
    ).toBeTruthy();
  });

  it('gives the focus back to the key field once a save or delete has locked the form', async () => {
    const saving = deferred<boolean>();
    const tab = inputs({ onSaveProviderKey: vi.fn(() => saving.promise) });
    const view = render(<Harness start={{ aiProvider: 'openai' }} tab={tab} />);
    const field = screen.getByLabelText('API key') as HTMLInputElement;
    field.focus();
    fireEvent.change(field, { target: { value: `sk-${'a'.repeat(40)}` } });
    await act(async () => void fireEvent.submit(field.form!));
    expect(field.disabled).toBe(true);
    // The web engine drops the focus of a control that becomes disabled.
    field.blur();
    await act(async () => saving.resolve(true));
    expect(field.value).toBe('');
    expect(document.activeElement).toBe(field);

    view.rerender(
      <Harness
        start={{ aiProvider: 'openai' }}
        tab={{ ...tab, aiKeyState: keys({ openai: 'sk-...aaaa' }) }}
      />,
    );
    const remove = screen.getByRole('button', { name: 'Delete key' }) as HTMLButtonElement;
    remove.focus();
    fireEvent.click(remove);
    view.rerender(
      <Harness
        start={{ aiProvider: 'openai' }}
        tab={{ ...tab, aiKeyState: keys(), aiKeyBusy: true }}
      />,
    );
    remove.blur();
    view.rerender(
      <Harness start={{ aiProvider: 'openai' }} tab={{ ...tab, aiKeyState: keys() }} />,
    );
    expect(document.activeElement).toBe(field);
  });

  it('reports the removal of all keys', async () => {
    const tab = inputs({
      aiKeyState: keys({ gemini: 'AIza...wxyz' }),
      onDeleteAllProviderKeys: vi.fn(async () => false),
    });
    render(<Harness start={{ aiProvider: 'gemini' }} tab={tab} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Remove all keys' })));
    expect(screen.getByText('No saved BYO keys were removed.')).toBeTruthy();
  });

  it('tests the setup, shows the running text and the result', async () => {
    const pending = deferred<{ ok: boolean; message: string }>();
    const tab = inputs({ onTestAiSetup: vi.fn(() => pending.promise) });
    render(<Harness start={{ aiProvider: 'gemini' }} tab={tab} />);
    const button = screen.getByRole('button', { name: 'Test AI' }) as HTMLButtonElement;
    fireEvent.click(button);
    expect(button.disabled).toBe(true);
    expect(screen.getByText('Testing Gemini... this usually takes a few seconds.')).toBeTruthy();
    await act(async () => pending.resolve({ ok: false, message: 'Gemini rejected the key.' }));
    const result = screen.getByText('Gemini rejected the key.');
    expect(result.className).toContain('is-warning');
    expect(screen.queryByRole('region', { name: 'Local AI setup check' })).toBeNull();
  });

  it('walks the Local AI setup checks after a failed test and copies the command', async () => {
    const tab = inputs({
      onTestAiSetup: vi.fn(async () => {
        throw 'Cannot reach Local AI at http://127.0.0.1:1234/v1.';
      }),
    });
    render(<Harness start={{ aiProvider: 'local' }} tab={tab} />);
    expect((screen.getByLabelText('Local model name') as HTMLInputElement).value).toBe(
      'google/gemma-4-26b-a4b',
    );
    fireEvent.click(screen.getByRole('button', { name: /qwen\/qwen3\.5-9b/ }));
    expect((screen.getByLabelText('Local model name') as HTMLInputElement).value).toBe(
      'qwen/qwen3.5-9b',
    );
    const manage = screen.getByRole('checkbox', { name: 'Manage LM Studio automatically' });
    expect((manage as HTMLInputElement).checked).toBe(true);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Test AI' })));
    const panel = screen.getByRole('region', { name: 'Local AI setup check' });
    const steps = within(panel)
      .getAllByRole('listitem')
      .map((item) => item.querySelector('.ai-setup-status')!.textContent);
    expect(steps).toEqual(['Ready', 'Needs attention', 'Not checked yet']);
    await act(async () =>
      fireEvent.click(within(panel).getByRole('button', { name: 'Copy command' })),
    );
    expect(tab.copyText).toHaveBeenCalledWith('lms get qwen/qwen3.5-9b');
    expect(within(panel).getByText('Copied lms get qwen/qwen3.5-9b')).toBeTruthy();
    await act(async () =>
      fireEvent.click(within(panel).getByRole('button', { name: 'Check again' })),
    );
    expect(tab.onTestAiSetup).toHaveBeenCalledTimes(2);
  });

  it('stores the review and coaching switches', () => {
    const onSettingsChange = vi.fn();
    render(
      <AiSettingsTab
        {...inputs()}
        settings={normalizeAppSettings({ aiProvider: 'local' })}
        onSettingsChange={onSettingsChange}
      />,
    );
    fireEvent.click(screen.getByRole('checkbox', { name: 'Review AI tasks before adding' }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Show coaching after sorting' }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Manage LM Studio automatically' }));
    expect(onSettingsChange.mock.calls).toEqual([
      [{ reviewAiBeforeAdd: false }],
      [{ showAiFeedback: false }],
      [{ localRuntimeMode: 'manual' }],
    ]);
  });

  it.each([
    [{ configured: false }, ['No AI', 'Your own API key', 'Local AI (LM Studio)']],
    [{ configured: true }, ['No AI', 'Your own API key', 'Local AI (LM Studio)', 'Quillmark Pro']],
  ])('offers Quillmark Pro as a type only where it is set up (%j)', (summary, offered) => {
    render(<Harness start={{ aiProvider: 'none' }} tab={inputs({ proSummary: summary })} />);
    fireEvent.click(typeButton());
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual(offered);
  });

  it.each([
    [{ configured: false }, 'Pro is not available in this version of Quillmark AI.', null],
    [{ configured: true, signedIn: false }, 'Pro needs an account.', 'Set Up Pro'],
    [
      { configured: true, signedIn: true, error: 'UNAUTHENTICATED' },
      'Your Pro session expired.',
      'Sign In Again',
    ],
    [{ configured: true, signedIn: true }, 'Quillmark Pro is ready.', null],
  ])('shows Pro for %j', (summary, hint, button) => {
    const tab = inputs({ proSummary: summary });
    render(<Harness start={{ aiProvider: 'pro' }} tab={tab} />);
    expect(screen.getByText(new RegExp(`^${hint.replace('.', '\\.')}`))).toBeTruthy();
    if (button) {
      fireEvent.click(screen.getByRole('button', { name: button }));
      expect(tab.onOpenPro).toHaveBeenCalledTimes(1);
    } else {
      expect(screen.queryByRole('button', { name: /Set Up Pro|Sign In Again/ })).toBeNull();
    }
  });
});
