import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppRoot } from '../AppRoot';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';

const doneTour = { onboardingCompleted: true, onboardingVersion: 1 };

describe('AppFrame', () => {
  beforeEach(() => {
    localStorage.setItem('quillmark-ai-next.appSettings', JSON.stringify(doneTour));
  });
  afterEach(() => {
    cleanup();
    localStorage.clear();
  });

  it('lays out the shell, title bar, view bar, announcer and workspace', async () => {
    localStorage.setItem(
      'quillmark-ai-next.appSettings',
      JSON.stringify({ ...doneTour, theme: 'light', textSize: 'large', matrixOpacity: 0.8 }),
    );
    installFakeBridge();
    const { container } = render(<AppRoot />);
    await act(async () => undefined);
    removeFakeBridge();
    const shell = container.querySelector('main.desktop-shell') as HTMLElement;
    expect(shell.dataset.theme).toBe('light');
    expect(shell.style.getPropertyValue('--matrix-opacity')).toBe('0.8');
    expect(shell.style.getPropertyValue('--text-scale')).toBe('1.15');
    const frame = shell.querySelector(':scope > section.app-frame') as HTMLElement;
    expect(Array.from(frame.children).map((child) => child.className)).toEqual([
      'title-bar',
      'view-bar',
      'sr-only',
      'workspace',
    ]);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Quillmark AI');
    const buttons = frame.querySelectorAll('.title-actions button');
    expect(Array.from(buttons).map((button) => button.id)).toEqual([
      'aiToggleBtn',
      'settingsBtn',
      'minimizeBtn',
      'maximizeBtn',
      'closeBtn',
    ]);
    expect(screen.getByTitle('Settings (Ctrl+,)').getAttribute('aria-label')).toBe('Open settings');
    expect(
      Array.from(frame.querySelectorAll('[role="tab"]')).map((tab) => tab.textContent),
    ).toEqual(['Matrix', 'Due', 'Recurring', 'Done']);
    expect(frame.querySelector('.workspace > .matrix-pane')).not.toBeNull();
  });

  it('shows no window buttons in a browser, where they could only fail', async () => {
    const { container } = render(<AppRoot />);
    await act(async () => undefined);
    const buttons = container.querySelectorAll('.title-actions button');
    expect(Array.from(buttons).map((button) => button.id)).toEqual(['aiToggleBtn', 'settingsBtn']);
    expect(container.querySelector('[data-window-control]')).toBeNull();
  });

  it('reports a failing window button of the desktop app in the error band', async () => {
    installFakeBridge((cmd) => {
      if (cmd === 'app_minimize_window') throw 'minimize window: no window';
      if (cmd === 'app_close_window') throw 'close window: no window';
      return null;
    });
    try {
      render(<AppRoot />);
      await act(async () => undefined);
      await act(async () => void fireEvent.click(screen.getByLabelText('Minimize window')));
      expect(screen.getByRole('alert').textContent).toContain('minimize window: no window');
      await act(
        async () => void fireEvent.click(screen.getByLabelText('Hide window to system tray')),
      );
      expect(screen.getByRole('alert').textContent).toContain('close window: no window');
      expect(screen.getByRole('alert').textContent).not.toContain('minimize');
    } finally {
      removeFakeBridge();
    }
  });

  it('clears the search with Escape without reaching the window keys, and Ctrl+F finds it', async () => {
    localStorage.setItem(
      'quillmark-ai-next.appSettings',
      JSON.stringify({ onboardingCompleted: true, onboardingVersion: 1 }),
    );
    render(<AppRoot />);
    await act(async () => undefined);
    const search = screen.getByLabelText('Search tasks') as HTMLInputElement;
    act(() => void fireEvent.keyDown(window, { key: 'f', ctrlKey: true }));
    expect(document.activeElement).toBe(search);
    fireEvent.change(search, { target: { value: '#work' } });
    expect(document.querySelector('.view-search-count')?.textContent).toBe('0 of 0');
    let reachedWindow = false;
    const spy = () => (reachedWindow = true);
    window.addEventListener('keydown', spy);
    fireEvent.keyDown(search, { key: 'Escape' });
    window.removeEventListener('keydown', spy);
    expect(search.value).toBe('');
    expect(reachedWindow).toBe(false);
    expect(document.activeElement).not.toBe(search);
    expect(document.querySelector('.view-search-count')?.textContent).toBe('');
  });

  it('switches views with the tabs', async () => {
    render(<AppRoot />);
    await act(async () => undefined);
    fireEvent.click(screen.getByRole('tab', { name: 'Done' }));
    expect(screen.getByRole('tab', { name: 'Done' }).getAttribute('aria-selected')).toBe('true');
    expect(screen.getByRole('tab', { name: 'Matrix' }).getAttribute('aria-selected')).toBe('false');
  });

  it('opens the welcome tour on a first run, and Skip marks it done', async () => {
    localStorage.clear();
    render(<AppRoot />);
    await act(async () => undefined);
    expect(screen.getByRole('dialog', { name: 'Welcome to Quillmark AI' })).toBeTruthy();
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'Skip' })));
    expect(screen.queryByRole('dialog')).toBeNull();
    const stored = JSON.parse(localStorage.getItem('quillmark-ai-next.appSettings') ?? '{}');
    expect([stored.onboardingCompleted, stored.onboardingVersion]).toEqual([true, 1]);
  });

  it('opens the settings, and the notices return to its About tab', async () => {
    render(<AppRoot />);
    await act(async () => undefined);
    fireEvent.click(screen.getByLabelText('Open settings'));
    expect(screen.getByRole('dialog', { name: 'Settings' })).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: 'Appearance' }));
    fireEvent.click(screen.getByRole('button', { name: 'Increase window opacity' }));
    const shell = document.querySelector('main.desktop-shell') as HTMLElement;
    expect(shell.style.getPropertyValue('--matrix-opacity')).toBe('0.98');
    fireEvent.click(screen.getByRole('tab', { name: 'About' }));
    fireEvent.click(screen.getByRole('button', { name: 'View third-party notices' }));
    expect(screen.getByRole('dialog', { name: 'Third-party notices' })).toBeTruthy();
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'Close' })));
    expect(screen.getByRole('dialog', { name: 'Settings' })).toBeTruthy();
    expect(screen.getByRole('tab', { name: 'About' }).getAttribute('aria-selected')).toBe('true');
  });
});
