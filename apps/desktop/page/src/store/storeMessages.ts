import type { Task } from '@quillmark/core';
import { vaultMessage } from '@quillmark/markdown-store';
import type { SaveOutcome } from './storeTypes';

export interface WriteFailure {
  task: Partial<Task> | null | undefined;
  error: unknown;
}

function identityOf(task: Partial<Task> | null | undefined): string {
  return task?.path || task?.title || task?.id || 'unknown task';
}

function detailOf(error: unknown): string {
  if (typeof error === 'object' && error !== null) {
    const message = (error as { message?: unknown }).message;
    if (typeof message === 'string' && message !== '') return message;
  }
  if (typeof error === 'string' && error !== '') return error;
  return 'Unknown write failure';
}

// What each save tells the user: a task deleted elsewhere, a kept conflict or displaced copy.
export function writeResultMessages(errors: string[], outcomes: SaveOutcome[]): string[] {
  const result = [...errors];
  for (const outcome of outcomes) {
    if (!outcome.written) {
      result.push(
        vaultMessage('deletedElsewhere', { title: outcome.taskTitle || outcome.protectedPath }),
      );
      continue;
    }
    if (outcome.conflictPath) {
      result.push(
        vaultMessage('externalChange', {
          path: outcome.protectedPath,
          conflictPath: outcome.conflictPath,
          savedPath: outcome.canonicalPath,
        }),
      );
    }
    if (outcome.displacedPath) {
      result.push(
        vaultMessage('displaced', {
          path: outcome.canonicalPath,
          displacedPath: outcome.displacedPath,
        }),
      );
    }
  }
  return result;
}

// One message of the code per failed write, naming the task and the cause.
function failureMessages(code: 'restoreFailed' | 'batchStopped', failures: WriteFailure[]) {
  return failures.map((failure) =>
    vaultMessage(code, { identity: identityOf(failure.task), detail: detailOf(failure.error) }),
  );
}

export function restoreFailedMessages(errors: string[], failures: WriteFailure[]): string[] {
  return [...errors, ...failureMessages('restoreFailed', failures)];
}

// Every failed save of a stopped batch, after what the saves before it told.
export function batchStoppedMessages(
  errors: string[],
  outcomes: SaveOutcome[],
  failures: WriteFailure[],
): string[] {
  return [...writeResultMessages(errors, outcomes), ...failureMessages('batchStopped', failures)];
}
