import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { pageStorage } from '../settings/pageStorage';
import { storageKeys } from '../settings/storageKeys';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { InterfaceErrorBoundary } from './InterfaceErrorBoundary';

function Thrower({ error }: { error: unknown }): never {
  throw error;
}

describe('InterfaceErrorBoundary', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    localStorage.clear();
  });
  afterEach(() => {
    cleanup();
    removeFakeBridge();
    vi.restoreAllMocks();
  });

  it('renders its children while nothing fails', () => {
    render(
      <InterfaceErrorBoundary>
        <p>board</p>
      </InterfaceErrorBoundary>,
    );
    expect(screen.getByText('board')).toBeTruthy();
  });

  it('shows the crash screen, stores the scrubbed record and logs the report', () => {
    const invoke = installFakeBridge();
    const message = 'Cannot read C:\\Users\\pat\\Documents\\Tasks\\active\\x.md';
    render(
      <InterfaceErrorBoundary>
        <Thrower error={new Error(message)} />
      </InterfaceErrorBoundary>,
    );
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(
      'Something broke in the interface',
    );
    // The screen shows the message as it was; the record keeps it scrubbed.
    expect(screen.getByText(message)).toBeTruthy();
    const stored = JSON.parse(pageStorage.read(storageKeys.lastCrash) ?? '{}');
    expect(stored).toMatchObject({ message: 'Cannot read <path>', source: 'interface' });
    expect(invoke).toHaveBeenCalledWith('app_log_renderer_error', {
      report: expect.stringContaining('Error: Error: Cannot read <path>'),
    });
  });

  it('sends nothing outside the desktop app', () => {
    render(
      <InterfaceErrorBoundary>
        <Thrower error={null} />
      </InterfaceErrorBoundary>,
    );
    expect(screen.getByText('Unknown error')).toBeTruthy();
    expect(JSON.parse(pageStorage.read(storageKeys.lastCrash) ?? '{}').message).toBe(
      'Unknown error',
    );
  });
});

describe('CrashScreen', () => {
  afterEach(() => {
    cleanup();
    removeFakeBridge();
    vi.restoreAllMocks();
  });

  function showCrash() {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    return render(
      <InterfaceErrorBoundary>
        <Thrower error={new Error('boom')} />
      </InterfaceErrorBoundary>,
    );
  }

  it('copies the report, or says the clipboard is out of reach', async () => {
    const writeText = vi
      .fn()
      .mockResolvedValueOnce(undefined)
      .mockRejectedValueOnce(new Error('no'));
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const { container } = showCrash();
    expect(container.querySelector('.crash-note')).toBeNull();

    fireEvent.click(screen.getByText('Copy details'));
    expect(await screen.findByText('Copied. Paste this into your report.')).toBeTruthy();
    expect(writeText.mock.calls[0][0]).toMatch(/^Quillmark AI error report\nVersion: 1\.1\.2\n/);
    expect(writeText.mock.calls[0][0]).toContain(
      'Where: The interface stopped and showed the recovery screen',
    );

    fireEvent.click(screen.getByText('Copy details'));
    expect(
      await screen.findByText(
        'Could not reach the clipboard. Select the details below and copy them.',
      ),
    ).toBeTruthy();
    expect(container.querySelector('pre.crash-report')?.textContent).toContain(
      'Error: Error: boom',
    );
  });

  it('drives the window only in the desktop app', () => {
    const invoke = installFakeBridge();
    const { container } = showCrash();
    fireEvent.click(screen.getByLabelText('Minimize window'));
    fireEvent.click(screen.getByLabelText('Hide window to system tray'));
    fireEvent.mouseDown(container.querySelector('.crash-title')!, { button: 0 });
    fireEvent.mouseDown(screen.getByLabelText('Minimize window'), { button: 0 });
    fireEvent.mouseDown(container.querySelector('.crash-title')!, { button: 2 });
    const commands = invoke.mock.calls
      .map(([cmd]) => cmd)
      .filter((cmd) => cmd !== 'app_log_renderer_error');
    expect(commands).toEqual(['app_minimize_window', 'app_close_window', 'app_start_window_drag']);
  });
});
