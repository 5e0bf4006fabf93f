import { cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { normalizeAppSettings } from '../settings/appSettings';
import type { SettingsDialogProps } from './settingsDialogTypes';
import { renderSettings } from './settingsDialogFixture';

afterEach(cleanup);

const browserFolder = {
  kind: 'browser',
  handle: {} as FileSystemDirectoryHandle,
} as const;

function renderFolderTab(overrides: Partial<SettingsDialogProps> = {}) {
  return renderSettings({ initialTab: 'folder', ...overrides });
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('Task folder tab: location', () => {
  it('shows the desktop folder and runs its buttons', () => {
    const { props } = renderFolderTab();
    expect(screen.getByText('Saved in')).toBeTruthy();
    expect(screen.getByText('/home/ann/Tasks')).toBeTruthy();
    fireEvent.click(button('Show in your file manager'));
    expect(props.onShowFolder).toHaveBeenCalledTimes(1);
    expect(button('Change folder...').classList.contains('primary-button')).toBe(false);
    fireEvent.click(button('Change folder...'));
    expect(props.onChooseFolder).toHaveBeenCalledTimes(1);
  });

  it('without a folder says so and offers Choose folder as the main action', () => {
    const { props } = renderFolderTab({ folder: null });
    expect(
      screen.getByText('No folder chosen yet. Tasks are not saved until you choose one.'),
    ).toBeTruthy();
    expect(screen.queryByText('Saved in')).toBeNull();
    expect(button('Show in your file manager').disabled).toBe(true);
    expect(button('Choose folder').classList.contains('primary-button')).toBe(true);
    fireEvent.click(button('Choose folder'));
    expect(props.onChooseFolder).toHaveBeenCalledTimes(1);
  });

  it('shows the description of a browser folder and no file-manager action', () => {
    renderFolderTab({
      folder: browserFolder,
      folderDescription: 'A task folder is connected for this browser session.',
    });
    expect(screen.getByText('A task folder is connected for this browser session.')).toBeTruthy();
    expect(button('Show in your file manager').disabled).toBe(true);
    expect(button('Back up now...').disabled).toBe(true);
    expect(screen.queryByRole('button', { name: 'Show backups' })).toBeNull();
    expect(button('Show trash folder').disabled).toBe(true);
  });

  it('shows the storage status as a polite note', () => {
    renderFolderTab({ storageStatus: 'Opened the task folder.' });
    const note = screen.getByRole('status');
    expect(note.textContent).toBe('Opened the task folder.');
    expect(note.classList.contains('settings-note')).toBe(true);
    expect(note.getAttribute('aria-live')).toBe('polite');
  });

  it('has no status note without a status', () => {
    renderFolderTab();
    expect(document.querySelector('.settings-note')).toBeNull();
  });
});

describe('Task folder tab: backups', () => {
  it.each([
    ['on, no backup yet', true, { latest: '', problem: '' }, 'No backup yet', false],
    [
      'on, with a backup',
      true,
      { latest: '2026-03-05', problem: '' },
      'Last backup: March 5, 2026',
      false,
    ],
    [
      'on, with a problem',
      true,
      { latest: '2026-03-05', problem: 'The automatic backup did not run: disk full' },
      'The automatic backup did not run: disk full',
      true,
    ],
    ['off', false, { latest: '2026-03-05', problem: 'x' }, 'Keeps the last 7 backups.', false],
  ])('describes automatic backup %s', (_, autoBackupOn, autoBackup, text, warning) => {
    renderFolderTab({ settings: normalizeAppSettings({ autoBackup: autoBackupOn }), autoBackup });
    const note = screen.getByText(text);
    expect(note.classList.contains('is-warning')).toBe(warning);
    const toggle = screen.getByRole('checkbox', { name: 'Back up every day' }) as HTMLInputElement;
    expect(toggle.checked).toBe(autoBackupOn);
  });

  it('shows the hint for a browser folder', () => {
    renderFolderTab({ folder: browserFolder, autoBackup: { latest: '2026-03-05', problem: '' } });
    expect(screen.getByText('Keeps the last 7 backups.')).toBeTruthy();
  });

  it('stores the switch and runs the backup buttons', () => {
    const { props } = renderFolderTab();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Back up every day' }));
    expect(props.onSettingsChange).toHaveBeenCalledWith({ autoBackup: false });
    fireEvent.click(button('Back up now...'));
    expect(props.onBackupNow).toHaveBeenCalledTimes(1);
    fireEvent.click(button('Show backups'));
    expect(props.onShowBackups).toHaveBeenCalledTimes(1);
  });
});

describe('Task folder tab: tasks', () => {
  it('stores the delete confirmation and exports in each format', () => {
    const { props } = renderFolderTab();
    const confirm = screen.getByRole('checkbox', {
      name: 'Ask before deleting tasks',
    }) as HTMLInputElement;
    expect(confirm.checked).toBe(true);
    fireEvent.click(confirm);
    expect(props.onSettingsChange).toHaveBeenCalledWith({ confirmBeforeDelete: false });
    expect(button('Export as CSV...').textContent).toBe('CSV');
    fireEvent.click(button('Export as CSV...'));
    fireEvent.click(button('Export as JSON...'));
    expect(props.onExport).toHaveBeenNthCalledWith(1, 'csv');
    expect(props.onExport).toHaveBeenNthCalledWith(2, 'json');
  });

  it('opens the trash and conflict-copy dialogs with a folder', () => {
    const { props } = renderFolderTab();
    expect(button('Open trash').textContent).toBe('Open');
    fireEvent.click(button('Open trash'));
    fireEvent.click(button('Open conflict copies'));
    expect(props.onOpenTrash).toHaveBeenCalledTimes(1);
    expect(props.onOpenConflicts).toHaveBeenCalledTimes(1);
  });

  it('offers neither dialog without a folder', () => {
    const { props } = renderFolderTab({ folder: null });
    fireEvent.click(button('Open trash'));
    fireEvent.click(button('Open conflict copies'));
    expect(button('Open trash').disabled).toBe(true);
    expect(button('Open conflict copies').disabled).toBe(true);
    expect(props.onOpenTrash).not.toHaveBeenCalled();
    expect(props.onOpenConflicts).not.toHaveBeenCalled();
  });
});

describe('Task folder tab: advanced', () => {
  it('is a closed disclosure with the default folder, recent folders and re-read', () => {
    const { props } = renderFolderTab({
      recentFolderPaths: ['/home/ann/Old', '/media/usb/Tasks'],
    });
    const details = screen.getByText('Advanced').closest('details') as HTMLDetailsElement;
    expect(details.open).toBe(false);
    expect(within(details).getByText('/home/ann/Documents/Quillmark AI')).toBeTruthy();
    fireEvent.click(within(details).getByRole('button', { name: 'Use default folder' }));
    expect(props.onUseDefaultFolder).toHaveBeenCalledTimes(1);

    const list = within(details).getByRole('list', { name: 'Recent task folders' });
    expect(
      within(list)
        .getAllByRole('button')
        .map((entry) => entry.textContent),
    ).toEqual(['/home/ann/Old', '/media/usb/Tasks']);
    fireEvent.click(button('Use the task folder at /media/usb/Tasks'));
    expect(props.onClose).toHaveBeenCalledTimes(1);
    expect(props.onUseRecentFolder).toHaveBeenCalledWith('/media/usb/Tasks');

    fireEvent.click(button('Reload task files'));
    expect(props.onRereadFolder).toHaveBeenCalledTimes(1);
    fireEvent.click(button('Show trash folder'));
    expect(props.onShowTrashFolder).toHaveBeenCalledTimes(1);
  });

  it('hides what is not known and disables re-read with nothing to read', () => {
    renderFolderTab({ folder: null, defaultFolderPath: '', recentFolderPaths: [] });
    expect(screen.queryByText('Default folder')).toBeNull();
    expect(screen.queryByText('Recent task folders')).toBeNull();
    expect(button('Reload task files').disabled).toBe(true);
    expect(button('Show trash folder').disabled).toBe(true);
  });

  it('re-reads the default folder when no folder is open', () => {
    renderFolderTab({ folder: null });
    expect(button('Reload task files').disabled).toBe(false);
  });
});
