import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { appVersion } from '../bridge/appVersion';
import { clearLastCrash, readLastCrash, saveLastCrash } from '../errors/lastCrash';
import type { SettingsDialogProps } from './settingsDialogTypes';
import { renderSettings } from './settingsDialogFixture';

const crash = {
  message: 'x is undefined',
  at: '2026-03-05T10:00:00.000Z',
  name: 'TypeError',
  version: '1.1.2',
  source: 'interface',
  stack: 'at Board',
};

beforeEach(() => clearLastCrash());
afterEach(() => {
  cleanup();
  clearLastCrash();
  vi.unstubAllGlobals();
});

const renderAbout = (overrides: Partial<SettingsDialogProps> = {}) =>
  renderSettings({ initialTab: 'about', ...overrides });
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('About tab', () => {
  it('shows the version and runs the help buttons', () => {
    const { props } = renderAbout();
    expect(screen.getByRole('heading', { name: `Quillmark AI ${appVersion}` })).toBeTruthy();
    fireEvent.click(button('Show welcome tour'));
    fireEvent.click(button('View third-party notices'));
    fireEvent.click(button('Open log folder'));
    fireEvent.click(button('Open privacy policy'));
    fireEvent.click(button('Quit Quillmark AI'));
    expect(props.onShowWelcomeTour).toHaveBeenCalledTimes(1);
    expect(props.onOpenNotices).toHaveBeenCalledTimes(1);
    expect(props.onOpenLogFolder).toHaveBeenCalledTimes(1);
    expect(props.onOpenPrivacyPolicy).toHaveBeenCalledTimes(1);
    expect(props.onQuit).toHaveBeenCalledTimes(1);
    expect(button('Quit Quillmark AI').parentElement?.className).toBe('settings-about-quit');
  });

  it('offers the log folder and privacy policy only for a desktop folder', () => {
    renderAbout({ folder: null });
    expect(screen.queryByRole('button', { name: 'Open log folder' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Open privacy policy' })).toBeNull();
  });

  it('binds the empty-guide switch', () => {
    const { props } = renderAbout({ showEmptyGuide: false });
    const toggle = screen.getByRole('checkbox', { name: 'Show tips on empty matrices' });
    expect((toggle as HTMLInputElement).checked).toBe(false);
    fireEvent.click(toggle);
    expect(props.onShowEmptyGuideChange).toHaveBeenCalledWith(true);
  });

  it('lists the ten shortcuts with their display forms', () => {
    renderAbout();
    const details = screen.getByText('Keyboard shortcuts').closest('details') as HTMLElement;
    expect((details as HTMLDetailsElement).open).toBe(false);
    expect(within(details).getByText('10 shortcuts')).toBeTruthy();
    const terms = Array.from(details.querySelectorAll('dt')).map((term) => term.textContent);
    expect(terms).toEqual([
      'Ctrl+N',
      'Ctrl+F',
      'Ctrl+,',
      'Ctrl+Z',
      'Ctrl+Y or Ctrl+Shift+Z',
      'Esc',
      'Ctrl+Q',
      'Alt+Up or Alt+Down',
      'Alt+Left or Alt+Right',
      'Alt+Shift+Up or Alt+Shift+Down',
    ]);
    const move = Array.from(details.querySelectorAll('dt'))[7];
    expect(Array.from(move.querySelectorAll('kbd')).map((key) => key.textContent)).toEqual([
      'Alt+Up',
      'Alt+Down',
    ]);
    expect(move.nextElementSibling?.textContent).toBe(
      'Move the focused task up or down in its quadrant',
    );
    expect(details.querySelector('dl')?.className).toBe('settings-shortcut-grid');
  });
});

describe('About tab: last error', () => {
  it('is absent without a stored error', () => {
    renderAbout();
    expect(screen.queryByText(/^Last error:/)).toBeNull();
  });

  it('copies the report and says so', async () => {
    saveLastCrash(crash);
    const writeText = vi.fn(async (_text: string) => undefined);
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    renderAbout();
    expect(screen.getByText('Last error: TypeError: x is undefined')).toBeTruthy();
    fireEvent.click(button('Copy error report'));
    expect(await screen.findByRole('status')).toBeTruthy();
    expect(screen.getByRole('status').textContent).toBe(
      'Error report copied. It carries no task text or vault path.',
    );
    expect(writeText.mock.calls[0][0]).toContain('Error: TypeError: x is undefined');
  });

  it('reports a clipboard failure', async () => {
    saveLastCrash(crash);
    vi.stubGlobal('navigator', {
      ...navigator,
      clipboard: { writeText: vi.fn(async () => Promise.reject(new Error('denied'))) },
    });
    renderAbout();
    fireEvent.click(button('Copy error report'));
    await waitFor(() =>
      expect(screen.getByRole('status').textContent).toBe('Could not reach the clipboard.'),
    );
  });

  it('Clear deletes the record and removes the group at once', () => {
    saveLastCrash(crash);
    renderAbout();
    fireEvent.click(button('Clear'));
    expect(screen.queryByText(/^Last error:/)).toBeNull();
    expect(readLastCrash()).toBeNull();
  });
});
