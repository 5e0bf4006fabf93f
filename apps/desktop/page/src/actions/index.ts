export { useFrameActions, type FrameActions } from './useFrameActions';
export type {
  ActionDialogRequest,
  BoardMoveRequest,
  BoardMoveResult,
  ContextMenuRequest,
  ExportResult,
  ExportTasks,
  FrameActionContext,
  FrameView,
  TaskStoreOps,
} from './frameActionContext';
export type { SortedItem, TaskClassification, TaskInput } from './taskInput';
export { taskFromInput, type NewTaskFields } from './taskFromInput';
export { wasApplied } from './wasApplied';
