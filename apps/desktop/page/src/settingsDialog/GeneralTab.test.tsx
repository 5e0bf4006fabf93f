import { cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { renderSettings } from './settingsDialogFixture';

afterEach(() => {
  cleanup();
  removeFakeBridge();
});

const hint = 'Opens Quick Add from any app.';
const hintWithFolder = `${hint} Ctrl+Shift+N is also New Folder in your file manager.`;

function setPlatform(platform: string) {
  Object.defineProperty(navigator, 'platform', { value: platform, configurable: true });
}

describe('General tab: open at login', () => {
  it('mirrors the back end and asks the root to switch', () => {
    const { props } = renderSettings({
      startupState: { supported: true, enabled: true, message: 'Opens when you log in.' },
    });
    const toggle = screen.getByRole('checkbox', { name: 'Open at login' }) as HTMLInputElement;
    expect(toggle.checked).toBe(true);
    expect(toggle.disabled).toBe(false);
    expect(toggle.getAttribute('aria-describedby')).toBeTruthy();
    expect(screen.getByText('Opens when you log in.')).toBeTruthy();
    fireEvent.click(toggle);
    expect(props.onStartupChange).toHaveBeenCalledWith(false);
  });

  it.each([
    ['unsupported', { supported: false, enabled: false, message: 'Not here.' }, false, 'Not here.'],
    [
      'busy',
      { supported: true, enabled: false, message: 'x' },
      true,
      'Updating launch-on-login setting...',
    ],
  ])('is disabled while %s', (_, startupState, startupBusy, note) => {
    renderSettings({ startupState, startupBusy });
    expect(
      (screen.getByRole('checkbox', { name: 'Open at login' }) as HTMLInputElement).disabled,
    ).toBe(true);
    expect(screen.getByText(note)).toBeTruthy();
  });
});

describe('General tab: Quick Add shortcut', () => {
  it('is absent when the shortcut state is unsupported', () => {
    renderSettings({
      quickAddShortcut: {
        supported: false,
        choice: 'ctrl+shift+n',
        registered: false,
        message: 'm',
      },
    });
    expect(screen.queryByRole('heading', { name: 'Quick Add' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Quick Add shortcut' })).toBeNull();
  });

  it.each([
    ['registered Ctrl+Shift+N', 'ctrl+shift+n', true, hintWithFolder, false],
    ['registered Ctrl+Shift+Space', 'ctrl+shift+space', true, hint, false],
    ['failed registration', 'ctrl+shift+f9', false, 'That shortcut is taken.', true],
    ['off', 'off', false, hint, false],
  ])('describes %s', (_, choice, registered, text, warning) => {
    installFakeBridge();
    setPlatform('Linux x86_64');
    renderSettings({
      quickAddShortcut: { supported: true, choice, registered, message: 'That shortcut is taken.' },
    });
    const note = screen.getByText(text);
    expect(note.classList.contains('settings-row-description')).toBe(true);
    expect(note.classList.contains('is-warning')).toBe(warning);
  });

  it('offers the platform choices and stores the chosen one', () => {
    installFakeBridge();
    setPlatform('Linux x86_64');
    const { props } = renderSettings();
    const group = screen.getByRole('heading', { name: 'Quick Add' }).closest('.settings-group');
    const trigger = within(group as HTMLElement).getByRole('button', {
      name: 'Quick Add shortcut',
    });
    expect(trigger.textContent).toContain('Ctrl+Shift+N');
    fireEvent.click(trigger);
    const options = screen.getAllByRole('option').map((option) => option.textContent);
    expect(options).toEqual(['Ctrl+Shift+N', 'Ctrl+Shift+Space', 'Ctrl+Shift+F9', 'Off']);
    fireEvent.click(screen.getByRole('option', { name: 'Ctrl+Shift+F9' }));
    expect(props.onSettingsChange).toHaveBeenCalledWith({ quickAddShortcut: 'ctrl+shift+f9' });
  });
});
