import { localDate, nowMs, systemClock, type ClockLike } from '@quillmark/core';
import { translate } from '../texts';
import { readDesktopTasks, saveDesktopTask } from './desktopTasks';
import { desktopTaskCache } from './parsedTaskCache';
import { cancelError } from './storeErrors';
import type { TaskFolder } from './taskFolder';
import { vaultCommands } from './vaultCommands';

// Saves of one change under way at once: the back end runs each on its own worker.
const DESKTOP_PARALLEL_SAVES = 8;

// A folder granted to the desktop back end: every step is one of its task-folder commands.
export function desktopFolder(rootPath: string): TaskFolder {
  return {
    parallelSaves: DESKTOP_PARALLEL_SAVES,
    readTasks: () => readDesktopTasks(rootPath),
    saveTask: (task, options) => saveDesktopTask(rootPath, task, options),
    writeText: (relativePath, content) =>
      vaultCommands.writeTextFile({ rootPath, relativePath, content }),
    trashFile: async (relativePath) => {
      await vaultCommands.deleteTaskFile(rootPath, relativePath);
    },
    listConflictFiles: async () => (await vaultCommands.listConflictCopies(rootPath)).files,
    listTrashFiles: () => vaultCommands.listTrash(rootPath),
    removeTrashFile: async (name) => {
      await vaultCommands.removeTrashFile(rootPath, name);
    },
    readMatricesText: async () => (await vaultCommands.readMatrices(rootPath)) ?? null,
    noteSaved: (task, previousPath) => {
      if (!task.path || !task.contentHash) return;
      const file = {
        path: task.path,
        content: '',
        contentHash: task.contentHash,
        mtimeMs: task.mtimeMs,
      };
      const cache = desktopTaskCache(rootPath);
      cache.keep(file, task);
      // A clean save to a new path removed the file it came from.
      if (previousPath && previousPath !== task.path) cache.forget(previousPath);
    },
  };
}

export async function backupDesktopVault(rootPath: string, clock: ClockLike = systemClock) {
  const answer = await vaultCommands.backup(
    rootPath,
    translate('vault.backupTitle'),
    translate('vault.zipFilter'),
    `Quillmark-AI-Backup-${localDate(nowMs(clock))}.zip`,
  );
  if (!answer) throw cancelError();
  return {
    destination: String(answer.destination ?? ''),
    fileCount: typeof answer.fileCount === 'number' ? answer.fileCount : 0,
  };
}
