import {
  localDate,
  normalizeTask,
  nowMs,
  systemClock,
  type ClockLike,
  type MatrixProfile,
  type Task,
} from '@quillmark/core';
import {
  conflictCopy,
  parseMatrices,
  restoreTarget,
  serializeMatrices,
  sortTrash,
  trashItem,
  type ConflictCopy,
  type TrashItem,
} from '@quillmark/markdown-store';
import { translate } from '../texts';
import { readDesktopTasks, saveDesktopTask, settleWrites, type SavedTask } from './desktopTasks';
import { planHistoryApply, rebaseChanges } from './historyPlan';
import { cancelError } from './storeErrors';
import {
  batchStoppedMessages,
  restoreFailedMessages,
  writeResultMessages,
  type WriteFailure,
} from './storeMessages';
import type {
  HistoryDirection,
  MatricesRead,
  SaveOutcome,
  StorePrev,
  StoreResult,
  TaskChange,
  TaskListRead,
} from './storeTypes';
import { vaultCommands } from './vaultCommands';

export const MATRICES_PATH = '.quillmark/matrices.json';

export async function addDesktopTask(
  rootPath: string,
  input: unknown,
  clock: ClockLike = systemClock,
  prev?: StorePrev,
): Promise<StoreResult> {
  const task = normalizeTask(input as Partial<Task>, clock);
  const outcome = await saveDesktopTask(rootPath, task, { clock });
  const settled = await settleWrites(rootPath, prev, [{ task, outcome }]);
  return {
    task,
    tasks: settled.tasks,
    errors: writeResultMessages(settled.errors, [outcome]),
    changedIds: [task.id],
  };
}

function guardedSave(rootPath: string, task: Task): Promise<SaveOutcome> {
  return saveDesktopTask(rootPath, task, {
    previousPath: task.path,
    expectedContentHash: task.contentHash,
  });
}

export async function updateDesktopTask(
  rootPath: string,
  task: Task,
  prev?: StorePrev,
): Promise<StoreResult> {
  const outcome = await guardedSave(rootPath, task);
  const settled = await settleWrites(rootPath, prev, [{ task, outcome }]);
  return {
    tasks: settled.tasks,
    errors: writeResultMessages(settled.errors, [outcome]),
    changedIds: outcome.written ? [task.id] : [],
    mutationApplied: outcome.written,
  };
}

export async function saveDesktopTasks(
  rootPath: string,
  tasks: Task[],
  prev?: StorePrev,
): Promise<StoreResult> {
  const saved: SavedTask[] = [];
  for (const task of tasks) {
    let outcome: SaveOutcome;
    try {
      outcome = await guardedSave(rootPath, task);
    } catch (failure) {
      const read = await readDesktopTasks(rootPath);
      return {
        tasks: read.tasks,
        errors: batchStoppedMessages(
          read.errors,
          saved.map((entry) => entry.outcome),
          task,
          failure,
        ),
        mutationApplied: false,
      };
    }
    saved.push({ task, outcome });
  }
  const settled = await settleWrites(rootPath, prev, saved);
  const written = saved.filter((entry) => entry.outcome.written);
  return {
    tasks: settled.tasks,
    errors: writeResultMessages(
      settled.errors,
      saved.map((entry) => entry.outcome),
    ),
    changedIds: written.map((entry) => entry.task.id),
    mutationApplied: written.length > 0,
  };
}

export async function deleteDesktopTask(rootPath: string, task: Task): Promise<StoreResult> {
  if (task.path) await vaultCommands.deleteTaskFile(rootPath, task.path);
  const read = await readDesktopTasks(rootPath);
  return { tasks: read.tasks, errors: read.errors, changedIds: [task.id] };
}

export async function applyDesktopHistory(
  rootPath: string,
  changes: TaskChange[],
  direction: HistoryDirection,
): Promise<StoreResult> {
  const current = await readDesktopTasks(rootPath);
  const plan = planHistoryApply(current.tasks, changes, direction);
  for (const removal of plan.removals) {
    if (removal.path) await vaultCommands.deleteTaskFile(rootPath, removal.path);
  }
  const outcomes: SaveOutcome[] = [];
  const failures: WriteFailure[] = [];
  for (const write of plan.writes) {
    try {
      outcomes.push(
        await saveDesktopTask(rootPath, write.task, {
          previousPath: write.previousTask?.path,
          expectedContentHash: write.expectedContentHash,
        }),
      );
    } catch (error) {
      failures.push({ task: write.task, error });
    }
  }
  const read = await readDesktopTasks(rootPath);
  return {
    tasks: read.tasks,
    errors: restoreFailedMessages(writeResultMessages(read.errors, outcomes), failures),
    changes: rebaseChanges(changes, direction, read.tasks),
  };
}

export async function listDesktopConflictCopies(rootPath: string): Promise<ConflictCopy[]> {
  const [copies, live] = await Promise.all([
    vaultCommands.listConflictCopies(rootPath),
    readDesktopTasks(rootPath),
  ]);
  return copies.files.map((file) => conflictCopy(file.path, file.content, live.tasks));
}

// A file that failed to read is listed only among the errors, as "{path}: {message}".
function unreadablePaths(errors: string[]): Partial<Task>[] {
  return errors.flatMap((error) => {
    const colon = error.indexOf(': ');
    return colon > 0 ? [{ path: error.slice(0, colon) }] : [];
  });
}

// Where a trash file or copy goes back to. The write there is unguarded, so a file that
// could not be read counts as occupying its place too, and is never overwritten.
function targetOrThrow(item: TrashItem | ConflictCopy, read: TaskListRead): string {
  const target = restoreTarget(item, [...read.tasks, ...unreadablePaths(read.errors)]);
  if (target.error !== undefined) throw target.error;
  return target.path;
}

export async function keepDesktopConflictCopy(
  rootPath: string,
  item: ConflictCopy,
): Promise<StoreResult> {
  const copyTask = item.task;
  if (!copyTask) throw item.error || translate('common.notATask');
  const current = await readDesktopTasks(rootPath);
  const live = current.tasks.find((task) => task.id === copyTask.id);
  const outcomes: SaveOutcome[] = [];
  if (live) {
    outcomes.push(
      await saveDesktopTask(rootPath, copyTask, {
        previousPath: live.path,
        expectedContentHash: live.contentHash,
      }),
    );
  } else {
    const target = targetOrThrow(item, current);
    await vaultCommands.writeTextFile({ rootPath, relativePath: target, content: item.content });
  }
  await vaultCommands.deleteTaskFile(rootPath, item.path);
  const read = await readDesktopTasks(rootPath);
  return {
    tasks: read.tasks,
    errors: writeResultMessages(read.errors, outcomes),
    changedIds: [copyTask.id],
    mutationApplied: true,
  };
}

export async function discardDesktopConflictCopy(rootPath: string, item: ConflictCopy) {
  await vaultCommands.deleteTaskFile(rootPath, item.path);
}

export async function listDesktopTrash(rootPath: string): Promise<TrashItem[]> {
  const entries = await vaultCommands.listTrash(rootPath);
  return sortTrash(entries.map((entry) => trashItem(entry.name, entry.content)));
}

export async function restoreDesktopTrash(rootPath: string, item: TrashItem): Promise<StoreResult> {
  const current = await readDesktopTasks(rootPath);
  const target = targetOrThrow(item, current);
  await vaultCommands.writeTextFile({ rootPath, relativePath: target, content: item.content });
  await vaultCommands.removeTrashFile(rootPath, item.name);
  const read = await readDesktopTasks(rootPath);
  return {
    tasks: read.tasks,
    errors: read.errors,
    changedIds: item.task ? [item.task.id] : [],
    mutationApplied: true,
  };
}

export async function readDesktopMatrices(rootPath: string): Promise<MatricesRead> {
  const text = await vaultCommands.readMatrices(rootPath);
  if (text === null || text === undefined) return { matrices: null, unreadable: false };
  const matrices = parseMatrices(text);
  return matrices ? { matrices, unreadable: false } : { matrices: null, unreadable: true };
}

export async function writeDesktopMatrices(rootPath: string, profiles: MatrixProfile[]) {
  return vaultCommands.writeTextFile({
    rootPath,
    relativePath: MATRICES_PATH,
    content: serializeMatrices(profiles),
  });
}

export async function backupDesktopVault(rootPath: string, clock: ClockLike = systemClock) {
  const answer = await vaultCommands.backup(
    rootPath,
    translate('vault.backupTitle'),
    translate('vault.zipFilter'),
    `Quillmark-AI-Backup-${localDate(nowMs(clock))}.zip`,
  );
  if (!answer) throw cancelError();
  return {
    destination: String(answer.destination ?? ''),
    fileCount: typeof answer.fileCount === 'number' ? answer.fileCount : 0,
  };
}
