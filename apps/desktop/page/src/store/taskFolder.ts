import type { ClockLike, Task } from '@quillmark/core';
import type { SaveOutcome, TaskListRead } from './storeTypes';

export interface SaveOptions {
  previousPath?: string | null;
  // Given (even empty) it replaces the task's own hash; empty means no check.
  expectedContentHash?: string | null;
  clock?: ClockLike;
}

export interface SavedTask {
  task: Task;
  outcome: SaveOutcome;
}

export interface FolderFile {
  path: string;
  content: string;
}

export interface FolderTrashEntry {
  name: string;
  content: string;
}

// One open task folder, as the store operations use it: the desktop back end's folder or a
// folder the browser picked. Failures reject with the text the user is shown.
export interface TaskFolder {
  readTasks(): Promise<TaskListRead>;
  // The guarded write of a task at its canonical path (conflict and displaced copies).
  saveTask(task: Task, options: SaveOptions): Promise<SaveOutcome>;
  // Writes a text as it is, without a check (a restored file, the matrix list).
  writeText(relativePath: string, content: string): Promise<unknown>;
  // Moves a file into the trash; a file that is already gone is no error.
  trashFile(relativePath: string): Promise<void>;
  listConflictFiles(): Promise<FolderFile[]>;
  listTrashFiles(): Promise<FolderTrashEntry[]>;
  removeTrashFile(name: string): Promise<void>;
  // The matrix list's text, or null when the folder has none.
  readMatricesText(): Promise<string | null>;
  // How many saves of one change it takes at once (1 when absent): the tasks of a change are
  // independent files, so a folder that writes them side by side may.
  parallelSaves?: number;
  // A task as a clean save left it in the list, so the next read of its file need not parse it.
  noteSaved?(task: Task, previousPath?: string): void;
}
