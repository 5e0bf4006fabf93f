import { systemClock, type Task } from '@quillmark/core';
import { samePath, serializeTaskFile, taskSavePath } from '@quillmark/markdown-store';
import type { SaveOutcome } from '../storeTypes';
import type { SaveOptions } from '../taskFolder';
import { browserHash, bytesHash } from './browserHash';
import {
  readFileAt,
  removeFileAt,
  writeFileAt,
  type DirectoryLike,
  type ReadFile,
} from './folderAccess';
import { conflictCopyName } from './setAsideNames';

export interface BrowserSaveOptions extends SaveOptions {
  // The task's own path is the previous path.
  removePreviousPath?: boolean;
}

const sameBytes = (a: Uint8Array, b: Uint8Array) =>
  a.length === b.length && a.every((byte, at) => byte === b[at]);

// Writes a task where it belongs (taskSavePath). A file changed since it was read is kept as a conflict
// copy, a different file at a new name as a displaced copy; a file deleted meanwhile is not
// brought back. Copies keep the other file's exact bytes.
export async function saveBrowserTask(
  root: DirectoryLike,
  task: Task,
  options: BrowserSaveOptions,
  now: () => number,
): Promise<SaveOutcome> {
  const target = taskSavePath(task, options.clock ?? systemClock);
  const previous = options.previousPath || (options.removePreviousPath ? task.path || '' : '');
  const given = options.expectedContentHash;
  const expected = (
    given === undefined || given === null ? (task.contentHash ?? '') : given
  ).trim();
  const outcome: SaveOutcome = {
    written: false,
    taskTitle: task.title,
    protectedPath: previous || target,
    canonicalPath: target,
    contentHash: expected,
    mtimeMs: 0,
  };

  let previousFile: ReadFile | null = null;
  if (previous) previousFile = await readFileAt(root, previous);
  if (expected !== '') {
    const found: [string, ReadFile | null] = previousFile
      ? [previous, previousFile]
      : [target, await readFileAt(root, target)];
    const [protectedPath, file] = found;
    if (!file) return outcome;
    outcome.protectedPath = protectedPath;
    if ((await bytesHash(file.bytes)) !== expected.toLowerCase()) {
      outcome.conflictPath = await conflictCopyName(root, protectedPath, file.bytes, now);
    }
  }

  const text = serializeTaskFile(task, task.frontmatter ?? {});
  const moves = previous !== '' && !samePath(previous, target);
  if (moves && previousFile) {
    const atTarget = await readFileAt(root, target);
    if (atTarget && !sameBytes(atTarget.bytes, new TextEncoder().encode(text))) {
      outcome.displacedPath = await conflictCopyName(root, target, atTarget.bytes, now);
    }
  }

  outcome.mtimeMs = await writeFileAt(root, target, text);
  if (moves) await removeFileAt(root, previous);
  outcome.written = true;
  outcome.contentHash = await browserHash(text);
  return outcome;
}
