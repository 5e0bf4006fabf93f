import { systemClock, type Task } from '@quillmark/core';
import { canonicalTaskPath, serializeTaskFile } from '@quillmark/markdown-store';
import type { SaveOptions } from './taskFolder';
import { desktopTaskCache } from './parsedTaskCache';
import { parseTaskFiles } from './taskFileList';
import type { SaveOutcome, TaskListRead } from './storeTypes';
import { vaultCommands, type TaskFileRecord, type UnchangedFileRecord } from './vaultCommands';

const isUnchanged = (file: TaskFileRecord | UnchangedFileRecord): file is UnchangedFileRecord =>
  'unchanged' in file && file.unchanged === true;

// Reads the folder naming the listing the cache came from: the back end then leaves out the
// texts of the files unchanged since, and they come from the cache. Should one of them be
// missing there, the folder is read whole.
export async function readDesktopTasks(rootPath: string): Promise<TaskListRead> {
  const cache = desktopTaskCache(rootPath);
  let list = await vaultCommands.readMarkdownFiles(rootPath, cache.listing);
  if (list.files.some((file) => isUnchanged(file) && !cache.take({ ...file, content: '' }))) {
    list = await vaultCommands.readMarkdownFiles(rootPath);
  }
  const files = list.files.map((file) => (isUnchanged(file) ? { ...file, content: '' } : file));
  const read = parseTaskFiles(files, list.errors, cache);
  cache.listing = list.listing;
  return read;
}

// Writes a task at its canonical path; the back end guards the file it replaces.
export async function saveDesktopTask(
  rootPath: string,
  task: Task,
  options: SaveOptions = {},
): Promise<SaveOutcome> {
  const target = canonicalTaskPath(task, options.clock ?? systemClock);
  const content = serializeTaskFile(task, task.frontmatter ?? {});
  const answer = await vaultCommands.writeTextFile({
    rootPath,
    relativePath: target,
    content,
    previousPath: options.previousPath,
    expectedContentHash: options.expectedContentHash,
  });
  return {
    written: answer?.written !== false,
    taskTitle: task.title,
    protectedPath: options.previousPath || target,
    canonicalPath: target,
    conflictPath: answer?.conflictPath || undefined,
    displacedPath: answer?.displacedPath || undefined,
    contentHash: answer?.contentHash || undefined,
    mtimeMs: typeof answer?.mtimeMs === 'number' ? answer.mtimeMs : 0,
  };
}
