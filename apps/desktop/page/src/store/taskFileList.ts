import type { Task } from '@quillmark/core';
import { dedupeTasks, parseTaskFile } from '@quillmark/markdown-store';
import type { ParsedTaskCache } from './parsedTaskCache';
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

// A task read from a file keeps its front matter as text only (the writer reads the text again
// when it saves the task): the parsed mapping of every file would stay in memory for nothing.
const KEPT_AS_TEXT: Task['frontmatter'] = Object.freeze({});

// The tasks of the files read, in their order; a file that fails adds "{path}: {message}".
// With a cache, files unchanged since the last read give their tasks of then.
export function parseTaskFiles(
  files: readonly ReadTaskFile[],
  readErrors: string[],
  cache?: ParsedTaskCache,
): TaskListRead {
  const errors = [...readErrors];
  const parsed: Task[] = [];
  for (const file of files) {
    if (file.failure !== undefined) {
      errors.push(`${file.path}: ${failureText(file.failure)}`);
      continue;
    }
    const known = cache?.take(file);
    if (known?.task) {
      parsed.push(known.task);
      continue;
    }
    if (known) {
      errors.push(`${file.path}: ${known.failure}`);
      continue;
    }
    try {
      const task = parseTaskFile(file.content, file.path);
      task.mtimeMs = typeof file.mtimeMs === 'number' ? file.mtimeMs : 0;
      task.contentHash = String(file.contentHash ?? '');
      if (task.frontmatterText !== '') task.frontmatter = KEPT_AS_TEXT;
      cache?.keep(file, task);
      parsed.push(task);
    } catch (error) {
      const failure = failureText(error);
      cache?.keepFailure(file, failure);
      errors.push(`${file.path}: ${failure}`);
    }
  }
  cache?.retain(files.map((file) => file.path));
  const deduped = dedupeTasks(parsed);
  return { tasks: deduped.tasks, errors: [...errors, ...deduped.messages] };
}
