import { systemClock, type ClockLike, type Task } from '@quillmark/core';
import {
  canonicalTaskPath,
  dedupeTasks,
  parseTaskFile,
  serializeTaskFile,
} from '@quillmark/markdown-store';
import { failureText } from './storeErrors';
import type { SaveOutcome, StorePrev, TaskListRead } from './storeTypes';
import { vaultCommands } from './vaultCommands';

export interface SaveOptions {
  previousPath?: string | null;
  expectedContentHash?: string | null;
  clock?: ClockLike;
}

export interface SavedTask {
  task: Task;
  outcome: SaveOutcome;
}

export async function readDesktopTasks(rootPath: string): Promise<TaskListRead> {
  const list = await vaultCommands.readMarkdownFiles(rootPath);
  const errors = [...list.errors];
  const parsed: Task[] = [];
  for (const file of list.files) {
    try {
      const task = parseTaskFile(file.content, file.path);
      task.mtimeMs = typeof file.mtimeMs === 'number' ? file.mtimeMs : 0;
      task.contentHash = String(file.contentHash ?? '');
      parsed.push(task);
    } catch (error) {
      errors.push(`${file.path}: ${failureText(error)}`);
    }
  }
  const deduped = dedupeTasks(parsed);
  return { tasks: deduped.tasks, errors: [...errors, ...deduped.messages] };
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

function compareCodeUnits(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

// The list after some saves: read again when anything unusual happened, else patched in place.
export async function settleWrites(
  rootPath: string,
  prev: StorePrev | null | undefined,
  saved: SavedTask[],
): Promise<TaskListRead> {
  const unusual = saved.some(
    ({ outcome }) => !outcome.written || outcome.conflictPath || outcome.displacedPath,
  );
  if (!prev || unusual) return readDesktopTasks(rootPath);
  const tasks = [...prev.tasks];
  const index = new Map<string, number>();
  tasks.forEach((task, at) => {
    if (!index.has(task.id)) index.set(task.id, at);
  });
  for (const { task, outcome } of saved) {
    const next: Task = {
      ...task,
      path: outcome.canonicalPath,
      contentHash: outcome.contentHash,
      mtimeMs: outcome.mtimeMs,
    };
    if (next.contentHash === undefined) delete next.contentHash;
    const at = index.get(task.id);
    if (at === undefined) {
      index.set(task.id, tasks.length);
      tasks.push(next);
    } else tasks[at] = next;
  }
  tasks.sort((a, b) => compareCodeUnits(a.path ?? '', b.path ?? ''));
  return { tasks, errors: prev.errors };
}
