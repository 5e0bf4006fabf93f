import type { ActionEnv } from './actionEnv';
import { errorText } from '../shared/errorText';
import { exportTasks } from '../export/exportTasks';
import { isCancel } from '../store/storeErrors';
import { storeOps } from './taskStoreOps';

// The settings dialog's and the tour's folder buttons, export and backup.
export function makeFolderActions(env: ActionEnv) {
  const failed = (error: unknown, fallbackKey: string) => {
    const { setErrors, t } = env.context();
    setErrors([errorText(error, t(fallbackKey))]);
  };

  const exportTaskList = async (format: 'csv' | 'json'): Promise<void> => {
    const context = env.context();
    try {
      const write = context.exportTasks ?? exportTasks;
      const tasks = context.session.getState().tasks;
      const answer = await write(format, tasks, context.shownProfiles);
      if (!answer) return;
      const { t, setStorageStatus } = env.context();
      setStorageStatus(
        t('vault.exported', { count: answer.count, destination: answer.destination }),
      );
    } catch (error) {
      if (!isCancel(error)) failed(error, 'vault.exportFailed');
    }
  };

  const openFolder = async (
    open: () => Promise<boolean>,
    keys: { done: string; unavailable: string; failed: string },
  ): Promise<void> => {
    try {
      const opened = await open();
      const { t, setStorageStatus, setErrors } = env.context();
      if (opened) setStorageStatus(t(keys.done));
      else setErrors([t(keys.unavailable)]);
    } catch (error) {
      failed(error, keys.failed);
    }
  };

  const openTaskFolder = () => {
    const context = env.context();
    return openFolder(() => storeOps(context).openTaskFolder(context.session.getState().root), {
      done: 'vault.openedFolder',
      unavailable: 'vault.openFolderUnavailable',
      failed: 'vault.openFailed',
    });
  };

  const openTrashFolder = () => {
    const context = env.context();
    return openFolder(() => storeOps(context).openTrashFolder(context.session.getState().root), {
      done: 'vault.openedTrash',
      unavailable: 'vault.openTrashUnavailable',
      failed: 'vault.openTrashFailed',
    });
  };

  const backupNow = async (): Promise<void> => {
    const context = env.context();
    const { session } = context;
    try {
      const answer = await session.queueStoreChange(() =>
        storeOps(context).backupVault(session.getState().root),
      );
      const { t, setStorageStatus } = env.context();
      setStorageStatus(
        t('vault.backedUp', { count: answer.fileCount, destination: answer.destination }),
      );
    } catch (error) {
      if (!isCancel(error)) failed(error, 'vault.backupFailed');
    }
  };

  // The open desktop folder again, else the default one, else the picker.
  const rereadTaskFolder = async (): Promise<void> => {
    if (await env.context().session.rereadAll()) {
      const { t, setStorageStatus } = env.context();
      setStorageStatus(t('vault.reread'));
    }
  };

  const connectFolder = () => env.context().session.openVaultFolder();
  const openDefaultFolder = () =>
    env.context().session.openVaultFolder({ useDefault: true, trusted: true });
  const openRecentFolder = (path: string) => env.context().session.openVaultPath(path);
  const chooseFolderAgain = (startAt: string) =>
    env.context().session.openVaultFolder(startAt ? { chooseFrom: startAt } : {});

  // Buttons whose failures join the error list.
  const added = (open: () => Promise<boolean>) => async (): Promise<void> => {
    try {
      await open();
    } catch (error) {
      env.context().addError(errorText(error, String(error)));
    }
  };
  const openLogFolder = added(() => storeOps(env.context()).openLogFolder());
  const openPrivacyPolicy = added(() => storeOps(env.context()).openPrivacyPolicy());
  const openAutoBackupFolder = added(() => {
    const context = env.context();
    return storeOps(context).openAutoBackupFolder(context.session.getState().root);
  });

  return {
    exportTaskList,
    openTaskFolder,
    openTrashFolder,
    backupNow,
    rereadTaskFolder,
    connectFolder,
    openDefaultFolder,
    openRecentFolder,
    chooseFolderAgain,
    openLogFolder,
    openPrivacyPolicy,
    openAutoBackupFolder,
  };
}
