import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppRoot } from '../AppRoot';
import { installEventBridge, removeEventBridge } from './testBridge';

// The frame in the desktop app without a task folder: every command answers null.
async function renderDesktopFrame() {
  const bridge = installEventBridge((cmd) =>
    cmd === 'app_consume_quick_add_request' ? false : null,
  );
  render(<AppRoot />);
  await act(async () => undefined);
  return bridge;
}

const dialogTitle = () => screen.queryByRole('dialog')?.querySelector('h2')?.textContent ?? null;

describe('AppFrame dialogs and keys', () => {
  beforeEach(() => {
    localStorage.setItem(
      'quillmark-ai-next.appSettings',
      JSON.stringify({ onboardingCompleted: true, onboardingVersion: 1 }),
    );
  });
  afterEach(() => {
    cleanup();
    removeEventBridge();
    localStorage.clear();
  });

  it('lets Quick Add wait behind the settings, once, and shows it when they close', async () => {
    const bridge = await renderDesktopFrame();
    fireEvent.click(screen.getByLabelText('Open settings'));
    expect(dialogTitle()).toBe('Settings');
    act(() => bridge.emit('quick-add-requested'));
    act(() => bridge.emit('quick-add-requested'));
    expect(dialogTitle()).toBe('Settings');
    fireEvent.click(screen.getByLabelText('Close Settings'));
    expect(dialogTitle()).toBe('Quick Add');
    fireEvent.click(screen.getByLabelText('Close Quick Add'));
    expect(dialogTitle()).toBeNull();
  });

  it('shows the failure of a button inside a dialog in that dialog, and only until it closes', async () => {
    const folder: Record<string, unknown> = {
      vault_default_root: '/home/pat/Tasks',
      vault_adopt_roots: ['/home/pat/Tasks'],
      vault_ensure: true,
      vault_read_markdown_files: [],
      vault_list_conflict_copies: [],
      app_consume_quick_add_request: false,
    };
    installEventBridge((cmd) => {
      if (cmd === 'app_open_log_folder') throw new Error('open log folder: no file manager');
      return folder[cmd] ?? null;
    });
    render(<AppRoot />);
    await act(async () => undefined);
    fireEvent.click(screen.getByLabelText('Open settings'));
    fireEvent.click(screen.getByRole('tab', { name: 'About' }));
    await act(async () => void fireEvent.click(screen.getByLabelText('Open log folder')));
    const notice = within(screen.getByRole('dialog')).getByRole('alert');
    expect(notice.textContent).toBe('open log folder: no file manager');
    fireEvent.click(screen.getByLabelText('Close Settings'));
    fireEvent.click(screen.getByLabelText('Open settings'));
    expect(within(screen.getByRole('dialog')).queryByRole('alert')).toBeNull();
  });

  it('changes nothing for a Quick Add request while Quick Add is open', async () => {
    const bridge = await renderDesktopFrame();
    act(() => bridge.emit('quick-add-requested'));
    const input = screen.getByRole('dialog').querySelector('input') as HTMLInputElement;
    fireEvent.change(input, { target: { value: 'Half typed' } });
    act(() => bridge.emit('quick-add-requested'));
    expect((screen.getByRole('dialog').querySelector('input') as HTMLInputElement).value).toBe(
      'Half typed',
    );
    fireEvent.click(screen.getByLabelText('Close Quick Add'));
    expect(dialogTitle()).toBeNull();
  });

  it('leaves every key to the dialog while one is shown, Ctrl+Q included', async () => {
    const bridge = await renderDesktopFrame();
    fireEvent.click(screen.getByLabelText('Open settings'));
    fireEvent.keyDown(window, { key: 'n', ctrlKey: true });
    fireEvent.keyDown(window, { key: 'q', ctrlKey: true });
    await act(async () => undefined);
    expect(document.querySelector('.inline-task-input')).toBeNull();
    expect(bridge.invoke).not.toHaveBeenCalledWith('app_quit', {});
  });

  it('clears the search with Escape and keeps the inline add; Escape outside closes it', async () => {
    await renderDesktopFrame();
    fireEvent.keyDown(window, { key: 'n', ctrlKey: true });
    expect(
      document.querySelector('.quadrant[data-quadrant="1"] .inline-task-input'),
    ).not.toBeNull();
    // The keys reach the search box while the inline field keeps the focus (leaving it would
    // submit or cancel it).
    const search = screen.getByLabelText('Search tasks') as HTMLInputElement;
    fireEvent.change(search, { target: { value: 'milk' } });
    fireEvent.keyDown(search, { key: 'Escape' });
    expect(search.value).toBe('');
    expect(document.querySelector('.inline-task-input')).not.toBeNull();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(document.querySelector('.inline-task-input')).toBeNull();
  });
});
