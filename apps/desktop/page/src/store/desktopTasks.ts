import { systemClock, type Task } from '@quillmark/core';
import { canonicalTaskPath, serializeTaskFile } from '@quillmark/markdown-store';
import type { SaveOptions } from './taskFolder';
import { desktopTaskCache } from './parsedTaskCache';
import { parseTaskFiles } from './taskFileList';
import type { SaveOutcome, TaskListRead } from './storeTypes';
import { vaultCommands } from './vaultCommands';

export async function readDesktopTasks(rootPath: string): Promise<TaskListRead> {
  const list = await vaultCommands.readMarkdownFiles(rootPath);
  return parseTaskFiles(list.files, list.errors, desktopTaskCache(rootPath));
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
