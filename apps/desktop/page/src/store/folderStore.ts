import {
  normalizeTask,
  systemClock,
  type ClockLike,
  type MatrixProfile,
  type Task,
} from '@quillmark/core';
import {
  VAULT_LAYOUT,
  conflictCopy,
  parseMatrices,
  restoreTarget,
  serializeMatrices,
  sortTrash,
  taskSavePath,
  trashItem,
  vaultPathKey,
  type ConflictCopy,
  type TrashItem,
} from '@quillmark/markdown-store';
import { translate } from '../texts';
import { saveInBatch } from './batchSaves';
import { planHistoryApply, rebaseChanges } from './historyPlan';
import { settleWrites } from './settleWrites';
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
import type { SavedTask, TaskFolder } from './taskFolder';

// The store operations on one open folder, the same for every kind of folder.

const settle = (folder: TaskFolder, prev: StorePrev | undefined, saved: SavedTask[]) =>
  settleWrites(() => folder.readTasks(), prev, saved, folder.noteSaved?.bind(folder));

export async function addFolderTask(
  folder: TaskFolder,
  input: unknown,
  clock: ClockLike = systemClock,
  prev?: StorePrev,
): Promise<StoreResult> {
  const task = normalizeTask(input as Partial<Task>, clock);
  const outcome = await folder.saveTask(task, { expectedContentHash: '', clock });
  const settled = await settle(folder, prev, [{ task, outcome }]);
  return {
    task,
    tasks: settled.tasks,
    errors: writeResultMessages(settled.errors, [outcome]),
    changedIds: [task.id],
  };
}

function guardedSave(folder: TaskFolder, task: Task): Promise<SaveOutcome> {
  return folder.saveTask(task, {
    previousPath: task.path,
    expectedContentHash: task.contentHash ?? '',
  });
}

export async function updateFolderTask(
  folder: TaskFolder,
  task: Task,
  prev?: StorePrev,
): Promise<StoreResult> {
  const outcome = await guardedSave(folder, task);
  const settled = await settle(folder, prev, [{ task, outcome }]);
  return {
    tasks: settled.tasks,
    errors: writeResultMessages(settled.errors, [outcome]),
    changedIds: outcome.written ? [task.id] : [],
    mutationApplied: outcome.written,
  };
}

// The keys of the paths a save of the task reads or writes.
function savePaths(task: Task): string[] {
  const keys = [vaultPathKey(task.path), vaultPathKey(taskSavePath(task, systemClock))];
  return [...new Set(keys.filter((key) => key !== ''))];
}

export async function saveFolderTasks(
  folder: TaskFolder,
  tasks: Task[],
  prev?: StorePrev,
): Promise<StoreResult> {
  const { saved, failures } = await saveInBatch(
    tasks,
    (task) => guardedSave(folder, task),
    folder.parallelSaves ?? 1,
    savePaths,
  );
  if (failures.length > 0) {
    const read = await folder.readTasks();
    return {
      tasks: read.tasks,
      errors: batchStoppedMessages(
        read.errors,
        saved.map((entry) => entry.outcome),
        failures,
      ),
      mutationApplied: false,
    };
  }
  const settled = await settle(folder, prev, saved);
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

export async function deleteFolderTask(folder: TaskFolder, task: Task): Promise<StoreResult> {
  if (task.path) await folder.trashFile(task.path);
  const read = await folder.readTasks();
  return { tasks: read.tasks, errors: read.errors, changedIds: [task.id] };
}

export async function applyFolderHistory(
  folder: TaskFolder,
  changes: TaskChange[],
  direction: HistoryDirection,
): Promise<StoreResult> {
  const current = await folder.readTasks();
  const plan = planHistoryApply(current.tasks, changes, direction);
  for (const removal of plan.removals) {
    if (removal.path) await folder.trashFile(removal.path);
  }
  const outcomes: SaveOutcome[] = [];
  const failures: WriteFailure[] = [];
  for (const write of plan.writes) {
    try {
      outcomes.push(
        await folder.saveTask(write.task, {
          previousPath: write.previousTask?.path,
          expectedContentHash: write.expectedContentHash ?? '',
        }),
      );
    } catch (error) {
      failures.push({ task: write.task, error });
    }
  }
  const read = await folder.readTasks();
  return {
    tasks: read.tasks,
    errors: restoreFailedMessages(writeResultMessages(read.errors, outcomes), failures),
    changes: rebaseChanges(changes, direction, read.tasks),
  };
}

export async function listFolderConflictCopies(folder: TaskFolder): Promise<ConflictCopy[]> {
  const [copies, live] = await Promise.all([folder.listConflictFiles(), folder.readTasks()]);
  return copies.map((file) => conflictCopy(file.path, file.content, live.tasks));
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

export async function keepFolderConflictCopy(
  folder: TaskFolder,
  item: ConflictCopy,
): Promise<StoreResult> {
  const copyTask = item.task;
  if (!copyTask) throw item.error || translate('common.notATask');
  const current = await folder.readTasks();
  const live = current.tasks.find((task) => task.id === copyTask.id);
  const outcomes: SaveOutcome[] = [];
  if (live) {
    outcomes.push(
      await folder.saveTask(copyTask, {
        previousPath: live.path,
        expectedContentHash: live.contentHash ?? '',
      }),
    );
  } else {
    await folder.writeText(targetOrThrow(item, current), item.content);
  }
  await folder.trashFile(item.path);
  const read = await folder.readTasks();
  return {
    tasks: read.tasks,
    errors: writeResultMessages(read.errors, outcomes),
    changedIds: [copyTask.id],
    mutationApplied: true,
  };
}

export async function discardFolderConflictCopy(folder: TaskFolder, item: ConflictCopy) {
  await folder.trashFile(item.path);
}

export async function listFolderTrash(folder: TaskFolder): Promise<TrashItem[]> {
  const entries = await folder.listTrashFiles();
  return sortTrash(entries.map((entry) => trashItem(entry.name, entry.content)));
}

export async function restoreFolderTrash(
  folder: TaskFolder,
  item: TrashItem,
): Promise<StoreResult> {
  const current = await folder.readTasks();
  await folder.writeText(targetOrThrow(item, current), item.content);
  await folder.removeTrashFile(item.name);
  const read = await folder.readTasks();
  return {
    tasks: read.tasks,
    errors: read.errors,
    changedIds: item.task ? [item.task.id] : [],
    mutationApplied: true,
  };
}

export async function readFolderMatrices(folder: TaskFolder): Promise<MatricesRead> {
  const text = await folder.readMatricesText();
  if (text === null || text === undefined) return { matrices: null, unreadable: false };
  const matrices = parseMatrices(text);
  return matrices ? { matrices, unreadable: false } : { matrices: null, unreadable: true };
}

export function writeFolderMatrices(folder: TaskFolder, profiles: MatrixProfile[]) {
  return folder.writeText(VAULT_LAYOUT.matrices, serializeMatrices(profiles));
}
