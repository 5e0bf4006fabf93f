import { openLogFolder } from '../errors/openLogFolder';
import { openPrivacyPolicy } from '../errors/openPrivacyPolicy';
import {
  openAutoBackupFolder,
  openTrashFolder,
  openVaultFolderInExplorer,
} from '../store/fileActions';
import * as client from '../store/storeClient';
import type { FrameActionContext, TaskStoreOps } from './frameActionContext';

const defaultOps: TaskStoreOps = {
  addTask: (root, input, clock, prev) => client.addTask(root, input, clock, prev),
  updateTask: (root, task, prev) => client.updateTask(root, task, prev),
  saveTasks: (root, tasks, prev) => client.saveTasks(root, tasks, prev),
  deleteTask: (root, task) => client.deleteTask(root, task),
  restoreFromTrash: (root, item) => client.restoreFromTrash(root, item),
  keepConflictCopy: (root, item) => client.keepConflictCopy(root, item),
  discardConflictCopy: (root, item) => client.discardConflictCopy(root, item),
  listTrash: (root) => client.listTrash(root),
  listConflictCopies: (root) => client.listConflictCopies(root),
  backupVault: (root) => client.backupVault(root),
  openTaskFolder: openVaultFolderInExplorer,
  openTrashFolder,
  openAutoBackupFolder,
  openLogFolder,
  openPrivacyPolicy,
};

// The store operations of a context: the store client's unless the context replaces some.
export function storeOps(context: FrameActionContext): TaskStoreOps {
  return context.store ? { ...defaultOps, ...context.store } : defaultOps;
}

export function clockOf(context: FrameActionContext): () => number {
  return context.now ?? Date.now;
}
