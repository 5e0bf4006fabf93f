import { systemClock, type Task } from '@quillmark/core';
import { serializeTaskFile, taskSavePath } from '@quillmark/markdown-store';
import type { SaveOptions } from './taskFolder';
import { desktopTaskCache, type ParsedTaskCache } from './parsedTaskCache';
import { parseTaskFiles } from './taskFileList';
import type { SaveOutcome, TaskListRead } from './storeTypes';
import { vaultCommands, type TaskFileListing } from './vaultCommands';

// Reads the folder naming the listing the cache holds: the back end then lists only the files
// changed since and the paths removed, and the others come from the cache. Should they not add
// up, the folder is read whole.
export async function readDesktopTasks(rootPath: string): Promise<TaskListRead> {
  const cache = desktopTaskCache(rootPath);
  return readListed(
    rootPath,
    cache,
    await vaultCommands.readMarkdownFiles(rootPath, cache.listing),
  );
}

// The open tasks alone, for a first look: the board shows before years of completed tasks are
// read. The next read of the folder then lists it whole.
export async function readDesktopOpenTasks(rootPath: string): Promise<TaskListRead> {
  const list = await vaultCommands.readOpenTaskFiles(rootPath);
  desktopTaskCache(rootPath).listing = undefined;
  return parseTaskFiles(list.files, list.errors);
}

// The same after an outside change or the echo of an own save; null when the folder holds just
// what the page read and saved since (nothing is parsed or listed again then).
export async function readDesktopChanges(rootPath: string): Promise<TaskListRead | null> {
  const cache = desktopTaskCache(rootPath);
  const list = await vaultCommands.readMarkdownFiles(rootPath, cache.listing);
  if (list.changes && cache.takesAll({ ...list, changes: list.changes })) return null;
  return readListed(rootPath, cache, list);
}

async function readListed(
  rootPath: string,
  cache: ParsedTaskCache,
  listed: TaskFileListing,
): Promise<TaskListRead> {
  let list = listed;
  let files = list.changes ? cache.filesAfter(list.files, list.changes) : list.files;
  if (!files) {
    list = await vaultCommands.readMarkdownFiles(rootPath);
    files = list.files;
  }
  const read = parseTaskFiles(files, list.errors, cache);
  cache.listing = list.listing;
  cache.listingErrors = list.errors;
  return read;
}

// Writes a task where it belongs (taskSavePath); the back end guards the file it replaces.
export async function saveDesktopTask(
  rootPath: string,
  task: Task,
  options: SaveOptions = {},
): Promise<SaveOutcome> {
  const target = taskSavePath(task, options.clock ?? systemClock);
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
