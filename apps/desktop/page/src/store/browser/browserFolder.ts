import { VAULT_LAYOUT, vaultMessage } from '@quillmark/markdown-store';
import type { TaskFolder } from '../taskFolder';
import { readFileAt, removeFileAt, writeFileAt, type DirectoryLike } from './folderAccess';
import {
  listBrowserConflictFiles,
  listBrowserTrashFiles,
  readBrowserTasks,
} from './readBrowserTasks';
import { saveBrowserTask } from './saveBrowserTask';
import { trashBrowserFile } from './trashBrowserFile';

const lenientText = (bytes: Uint8Array) =>
  new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);

// A folder the browser picked, with the same layout, names and file rules as a desktop folder.
export function browserFolder(root: DirectoryLike, now: () => number = Date.now): TaskFolder {
  return {
    readTasks: () => readBrowserTasks(root),
    saveTask: (task, options) => saveBrowserTask(root, task, options, now),
    writeText: (relativePath, content) => writeFileAt(root, relativePath, content),
    trashFile: (relativePath) => trashBrowserFile(root, relativePath, now),
    listConflictFiles: () => listBrowserConflictFiles(root),
    listTrashFiles: () => listBrowserTrashFiles(root),
    removeTrashFile: async (name) => {
      // A trash name is one file name inside the trash folder, never a path.
      if (name === '' || name.includes('/') || name.includes('\\')) {
        throw new Error(vaultMessage('notInTrash', { name }));
      }
      await removeFileAt(root, `${VAULT_LAYOUT.trash}/${name}`);
    },
    readMatricesText: async () => {
      const file = await readFileAt(root, VAULT_LAYOUT.matrices);
      return file ? lenientText(file.bytes) : null;
    },
  };
}
