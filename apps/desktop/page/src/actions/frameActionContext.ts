import type { MatrixProfile, Quadrant, Task } from '@quillmark/core';
import type { ConflictCopy, TrashItem } from '@quillmark/markdown-store';
import type { UndoHistory } from '../history';
import type { AppSettings } from '../settings/appSettings';
import type { AppSettingsUpdate } from '../settings/useAppSettings';
import type { StoreSession } from '../store/storeSession';
import type { StorePrev, StoreResult, VaultRoot } from '../store/storeTypes';
import type { TranslateFn } from '../texts';

export type FrameView = 'matrix' | 'due' | 'schedule' | 'completed';

// The dialogs the actions open; the frame's own request type is a superset of these.
export type ActionDialogRequest =
  | { type: 'deleteTask'; task: Task }
  | { type: 'schedule'; task: Task }
  | { type: 'welcome'; source: 'firstRun' | 'settings' }
  | { type: 'settings'; tab?: string }
  | { type: 'pro'; returnTo?: 'settings' };

export interface ContextMenuRequest {
  x: number;
  y: number;
  task: Task;
  anchor: Element | null;
}

// What a view asks the frame to move.
export type BoardMoveRequest =
  | { kind: 'pointer'; destinationQuadrant: number; destinationIndex: number }
  | { kind: 'keyboard'; direction: 'up' | 'down' | 'left' | 'right'; shiftKey: boolean };

export interface BoardMoveResult {
  applied: boolean;
  task?: Task;
}

export interface ExportResult {
  destination: string;
  count: number;
}

export type ExportTasks = (
  format: 'csv' | 'json',
  tasks: Task[],
  profiles: MatrixProfile[],
) => Promise<ExportResult | null | undefined>;

// The store operations the actions run inside a change (the store client's, by default).
export interface TaskStoreOps {
  addTask(
    root: VaultRoot,
    input: unknown,
    clock: () => number,
    prev?: StorePrev,
  ): Promise<StoreResult>;
  updateTask(root: VaultRoot, task: Task, prev?: StorePrev): Promise<StoreResult>;
  saveTasks(root: VaultRoot, tasks: Task[], prev?: StorePrev): Promise<StoreResult>;
  deleteTask(root: VaultRoot, task: Task): Promise<StoreResult>;
  restoreFromTrash(root: VaultRoot, item: TrashItem): Promise<StoreResult>;
  keepConflictCopy(root: VaultRoot, item: ConflictCopy): Promise<StoreResult>;
  discardConflictCopy(root: VaultRoot, item: ConflictCopy): Promise<unknown>;
  listTrash(root: VaultRoot): Promise<TrashItem[]>;
  listConflictCopies(root: VaultRoot): Promise<ConflictCopy[]>;
  backupVault(root: VaultRoot | null): Promise<{ destination: string; fileCount: number }>;
  openTaskFolder(root: VaultRoot | null): Promise<boolean>;
  openTrashFolder(root: VaultRoot | null): Promise<boolean>;
  openAutoBackupFolder(root: VaultRoot | null): Promise<boolean>;
  openLogFolder(): Promise<boolean>;
  openPrivacyPolicy(): Promise<boolean>;
}

// What the application frame hands to its actions; read afresh on every call.
export interface FrameActionContext {
  // The store session of useStoreSession: its newest list, queue and folder opening.
  session: StoreSession;
  settings: AppSettings;
  updateSettings: (update: AppSettingsUpdate) => void;
  // The active matrix's id and the shown (merged) matrix profiles.
  activeMatrixId: string;
  shownProfiles: MatrixProfile[];
  t: TranslateFn;
  announce: (text: string) => void;
  // The error list: a failed user action replaces it, background failures are added.
  setErrors: (errors: string[]) => void;
  addError: (error: unknown) => void;
  openDialog: (request: ActionDialogRequest) => void;
  closeDialog: () => void;
  // Closes only while the asking request is still the one shown.
  closeDialogOf?: (asking: object) => void;
  setStorageStatus: (text: string) => void;
  setView: (view: FrameView) => void;
  setInlineAddQuadrant: (quadrant: Quadrant | null) => void;
  setEditingTaskId: (id: string | null | ((current: string | null) => string | null)) => void;
  toggleNotes: (id: string) => void;
  // After an editor closed: focus goes to the first shown row of these tasks, else the view,
  // unless the user has moved it meanwhile.
  followFocus?: (taskIds: readonly string[]) => void;
  setSearchQuery: (query: string) => void;
  openContextMenu: (menu: ContextMenuRequest) => void;
  closeContextMenu: () => void;
  showWeekReview: () => void;
  // Shows the completion toast with the next due date of a repeating task (for 6,500 ms).
  showCompletionToast: (nextDue: string) => void;
  dismissReminderToast: () => void;
  history: Pick<UndoHistory, 'undo' | 'redo'>;
  exportTasks?: ExportTasks;
  store?: Partial<TaskStoreOps>;
  now?: () => number;
}
