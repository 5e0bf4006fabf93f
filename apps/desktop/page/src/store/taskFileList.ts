import type { Task } from '@quillmark/core';
import { dedupeTasks, parseTaskFile } from '@quillmark/markdown-store';
import { failureText } from './storeErrors';
import type { TaskListRead } from './storeTypes';

export interface ReadTaskFile {
  path: string;
  content: string;
  mtimeMs?: unknown;
  contentHash?: unknown;
  // Set when the file could not be read; it is then reported in its place in the order.
  failure?: unknown;
}

// The tasks of the files read, in their order; a file that fails adds "{path}: {message}".
export function parseTaskFiles(files: readonly ReadTaskFile[], readErrors: string[]): TaskListRead {
  const errors = [...readErrors];
  const parsed: Task[] = [];
  for (const file of files) {
    if (file.failure !== undefined) {
      errors.push(`${file.path}: ${failureText(file.failure)}`);
      continue;
    }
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
