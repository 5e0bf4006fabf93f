import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { cancelError } from '../store/storeErrors';
import type { FrameActionContext } from './frameActionContext';
import { useTestFrame } from './testing/useTestFrame';
import type { SessionStore } from '../store/storeSession';

function frame(
  context: Partial<FrameActionContext> = {},
  sessionStore: Partial<SessionStore> = {},
) {
  return renderHook(() => useTestFrame({ context, sessionStore }));
}

describe('folder actions of the settings', () => {
  it('re-reading with no folder and no known default asks the user to choose one', async () => {
    const openVault = vi.fn(async () => {
      throw cancelError();
    });
    const { result } = frame({}, { openVault });
    await act(() => result.current.actions.rereadTaskFolder());
    expect(openVault).toHaveBeenCalledWith({
      rootPath: undefined,
      useDefault: undefined,
      chooseFrom: undefined,
      trusted: undefined,
    });
    expect(result.current.storageStatus).toBe('');
  });

  it('re-reading the open folder opens it again by path and says so', async () => {
    const openVault = vi.fn(async (options: { rootPath?: string }) => ({
      root: { kind: 'desktop' as const, path: options.rootPath ?? '/picked' },
      tasks: [],
      errors: [],
      recreated: false,
    }));
    const { result } = frame({}, { openVault });
    await act(() => result.current.session.openVaultFolder({}));
    await act(() => result.current.actions.rereadTaskFolder());
    expect(openVault).toHaveBeenLastCalledWith(
      expect.objectContaining({ rootPath: '/picked', trusted: true }),
    );
    expect(result.current.storageStatus).toBe('Re-read every task file.');
  });

  it('a cancelled export leaves the status alone; an export and a failure are reported', async () => {
    const exportTasks = vi
      .fn<NonNullable<FrameActionContext['exportTasks']>>()
      .mockResolvedValueOnce(null)
      .mockResolvedValueOnce({ destination: '/home/me/tasks.csv', count: 1 })
      .mockRejectedValueOnce(new Error(''));
    const { result } = frame({ exportTasks });
    await act(() => result.current.actions.exportTaskList('csv'));
    expect(result.current.storageStatus).toBe('');
    expect(result.current.state.errors).toEqual([]);
    await act(() => result.current.actions.exportTaskList('csv'));
    expect(result.current.storageStatus).toBe('Exported 1 task to /home/me/tasks.csv.');
    await act(() => result.current.actions.exportTaskList('json'));
    expect(result.current.state.errors).toEqual(['Could not export the tasks.']);
    expect(exportTasks.mock.calls[2][0]).toBe('json');
  });

  it.each([
    [true, 'Opened the task folder.', []],
    [false, '', ['Open folder works in the desktop app, with a task folder connected.']],
  ])('opening the task folder answered %s', async (answer, status, errors) => {
    const { result } = frame({ store: { openTaskFolder: async () => answer } });
    await act(() => result.current.actions.openTaskFolder());
    expect(result.current.storageStatus).toBe(status);
    expect(result.current.state.errors).toEqual(errors);
  });

  it('backup: a cancelled save dialog changes nothing, a result sets the plural status', async () => {
    const backupVault = vi
      .fn()
      .mockRejectedValueOnce(cancelError())
      .mockResolvedValueOnce({ destination: '/b.zip', fileCount: 3 })
      .mockRejectedValueOnce('');
    const { result } = frame({ store: { backupVault } });
    await act(() => result.current.actions.backupNow());
    expect(result.current.storageStatus).toBe('');
    expect(result.current.state.errors).toEqual([]);
    await act(() => result.current.actions.backupNow());
    expect(result.current.storageStatus).toBe('Backed up 3 files to /b.zip.');
    await act(() => result.current.actions.backupNow());
    expect(result.current.state.errors).toEqual(['Could not back up the task folder.']);
  });

  it('the log folder button adds its failure to the error list once', async () => {
    const { result } = frame({
      store: {
        openLogFolder: async () => {
          throw 'open log folder: no file manager';
        },
      },
    });
    await act(async () => {
      await result.current.actions.openLogFolder();
      await result.current.actions.openLogFolder();
    });
    expect(result.current.state.errors).toEqual(['open log folder: no file manager']);
  });
});

describe('tour and reminder wiring', () => {
  it('finishing the tour marks it done and opens the chosen next dialog', () => {
    const { result } = frame();
    act(() => result.current.actions.showWelcomeTour());
    expect(result.current.dialog).toEqual({ type: 'welcome', source: 'settings' });
    act(() => result.current.actions.finishWelcomeTour('settings'));
    expect(result.current.settings).toMatchObject({
      onboardingCompleted: true,
      onboardingVersion: 1,
    });
    expect(result.current.dialog).toEqual({ type: 'settings', tab: 'ai' });
    act(() => result.current.actions.finishWelcomeTour('skip'));
    expect(result.current.dialog).toBeNull();
  });

  it('the open-at-login state sets autoStart when it differs; failures replace the errors', () => {
    const { result } = frame();
    act(() =>
      result.current.actions.syncOpenAtLogin({ supported: true, enabled: true, message: '' }),
    );
    expect(result.current.settings.autoStart).toBe(true);
    act(() => result.current.actions.openAtLoginFailed('Could not change open at login.'));
    expect(result.current.state.errors).toEqual(['Could not change open at login.']);
  });
});
