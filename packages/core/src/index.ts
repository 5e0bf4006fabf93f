export type * from './types';
export { systemClock, nowMs, nowIso } from './clock';
export { textOf, isPlainObject } from './text';
export { DO_FIRST, SCHEDULE, DELEGATE, ELIMINATE, parseQuadrant } from './quadrant';
export {
  normalizePriority,
  matrixIdSlug,
  customMatrixSlug,
  foldText,
  normalizeTags,
  tagsFromText,
  tagsFromInput,
  cleanTitle,
} from './values';
export { newTaskId } from './taskId';
export {
  localDate,
  isDateText,
  parseDateOnly,
  parseInstantText,
  parseInstant,
  addDaysToDate,
  addDaysToInstant,
  addMonthsToDate,
  addMonthsToInstant,
  anchorDay,
  anchorDayOf,
  positiveInterval,
} from './dates';
export {
  ANCHOR_NAMES,
  isRecurrenceRule,
  normalizeRecurrence,
  recurrenceFromInput,
  recurrenceLabel,
} from './recurrence';
export type { RecurrenceDates } from './recurrence';
export { UNTITLED_TASK, defaultAiDetails, normalizeTask, clearedSchedule } from './task';
export {
  sortByPosition,
  tasksInMatrix,
  hasTaskInMatrix,
  isOpenTask,
  activeTasksInQuadrant,
  nextPosition,
  moveTask,
  keyboardMoveTarget,
} from './ordering';
export type {
  MoveRequest,
  MoveResult,
  MoveDirection,
  KeyboardMoveOptions,
  KeyboardMoveTarget,
} from './ordering';
export {
  doneTime,
  doneTasks,
  isDoneTask,
  dueBucketOf,
  dueSoonTasks,
  recurringTasks,
} from './lists';
export { dueReminders, summarizeReminders } from './reminders';
export { completeWithRecurrence } from './completion';
export {
  GENERAL_MATRIX_ID,
  generalProfile,
  matrixTemplate,
  matrixNameFromId,
  matrixDisplayName,
  profilesFromSettings,
  mergeMatrixProfiles,
  withMatrixProfile,
  createMatrixProfile,
  upsertMatrixProfile,
  renameMatrixProfile,
  removeMatrixProfile,
} from './matrices';
