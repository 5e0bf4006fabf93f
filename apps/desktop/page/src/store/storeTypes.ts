import type { MatrixProfile, Task } from '@quillmark/core';

// The open task folder: a folder granted to the desktop back end, or one the browser picked.
export type VaultRoot =
  { kind: 'desktop'; path: string } | { kind: 'browser'; handle: FileSystemDirectoryHandle };

import type { TaskChange } from '../history/historyTypes';

export type { HistoryDirection, TaskChange } from '../history/historyTypes';

export interface SaveOutcome {
  written: boolean;
  taskTitle: string;
  protectedPath: string;
  canonicalPath: string;
  conflictPath?: string;
  displacedPath?: string;
  contentHash?: string;
  mtimeMs: number;
}

// The app's current list, handed to an operation so a clean save need not read the folder.
export interface StorePrev {
  tasks: Task[];
  errors: string[];
}

export interface StoreResult {
  tasks: Task[];
  errors: string[];
  changedIds?: string[];
  mutationApplied?: boolean;
  task?: Task;
  changes?: TaskChange[];
}

export interface TaskListRead {
  tasks: Task[];
  errors: string[];
}

export interface OpenVaultOptions {
  rootPath?: string;
  useDefault?: boolean;
  chooseFrom?: string;
  trusted?: boolean;
}

export interface OpenVaultResult extends TaskListRead {
  root: VaultRoot;
  recreated: boolean;
  // Only the open tasks were read: the rest of the folder follows in a second read.
  openOnly?: boolean;
}

export interface MatricesRead {
  // null when the folder has no matrix list (or it could not be read).
  matrices: MatrixProfile[] | null;
  unreadable: boolean;
}
