import type { MatrixProfile, Task } from '@quillmark/core';
import { applyChangesInMemory, diffTaskLists } from '../history';
import type { HistoryEntry, UndoHistory } from '../history';
import {
  isOldAppDataVault,
  readLastVaultPath,
  readRecentPaths,
  rememberVaultPath,
  type PathStorage,
} from './folderMemory';
import { failureText, isCancel } from './storeErrors';
import { createStoreQueue, settleStoreQueue, type StoreQueue } from './storeQueue';
import type {
  HistoryDirection,
  MatricesRead,
  OpenVaultOptions,
  OpenVaultResult,
  StorePrev,
  StoreResult,
  TaskChange,
  TaskListRead,
  VaultRoot,
} from './storeTypes';
import { isRecentChange } from './watchDebouncer';

export interface StoreSessionState {
  root: VaultRoot | null;
  tasks: Task[];
  errors: string[];
  defaultPath: string;
  recentPaths: string[];
}

// The store operations the session drives.
export interface SessionStore {
  storeAvailable(): boolean;
  openVault(options: OpenVaultOptions): Promise<OpenVaultResult>;
  defaultRootPath(): Promise<string | null>;
  adoptRoots(paths: string[]): Promise<string[]>;
  // Null when the folder holds just what was read and saved since.
  rereadDesktop(root: VaultRoot): Promise<TaskListRead | null>;
  watchVault(root: VaultRoot): Promise<boolean>;
  applyHistory(
    root: VaultRoot,
    changes: TaskChange[],
    direction: HistoryDirection,
  ): Promise<StoreResult>;
  readMatrices(root: VaultRoot): Promise<MatricesRead>;
  writeMatrices(root: VaultRoot, profiles: MatrixProfile[]): Promise<unknown>;
  // Whether a desktop folder is there, without creating anything (absent: assumed there).
  folderExists?(path: string): Promise<boolean>;
}

// The undo history as the session records into it.
export type SessionHistory = Pick<UndoHistory, 'recordChanges' | 'rebaseHistory' | 'resetHistory'>;

// The settings' matrix list.
export interface SessionMatrices {
  profiles(): MatrixProfile[];
  setProfiles(profiles: MatrixProfile[]): void;
  merge(profiles: MatrixProfile[]): MatrixProfile[];
}

export interface StoreSessionDeps {
  store: SessionStore;
  history: SessionHistory;
  matrices: SessionMatrices;
  storage: PathStorage | null | undefined;
  translate: (key: string, params?: Record<string, string | number>) => string;
  // The folder path of a bare refusal of an ungranted folder, else the empty text.
  rootNotChosenPath: (message: string) => string;
  now?: () => number;
}

export interface ChangeOptions {
  recordHistory?: boolean;
  mergeKey?: string;
  // Draws the change over the list shown at once, until the store has answered it (a change
  // that writes many files shows before they are written).
  preview?: (tasks: Task[]) => Task[];
}

export interface OpenFolderOptions extends OpenVaultOptions {
  silent?: boolean;
  expectExisting?: boolean;
}

export type StoreOperation = (
  tasks: Task[],
  prev: StorePrev,
  root: VaultRoot,
) => Promise<StoreResult | null | undefined>;

export type HistoryEntryLike = Pick<HistoryEntry, 'changes'>;

type Listener = () => void;

type Preview = (tasks: Task[]) => Task[];

function sameItems<T>(a: readonly T[], b: readonly T[]): boolean {
  return a.length === b.length && a.every((item, at) => item === b[at]);
}

export class StoreSession {
  private state: StoreSessionState;
  private readonly listeners = new Set<Listener>();
  private readonly queue: StoreQueue = createStoreQueue();
  private generation = 0;
  private lastChangeAt = 0;
  private deps: StoreSessionDeps;
  // The list as the folder holds it, which queued steps run on. The list shown is this one with
  // the previews of the changes still queued drawn over it, oldest first.
  private stored: Task[] = [];
  private readonly previews = new Set<Preview>();

  constructor(deps: StoreSessionDeps) {
    this.deps = deps;
    this.state = {
      root: null,
      tasks: [],
      errors: [],
      defaultPath: '',
      recentPaths: readRecentPaths(deps.storage),
    };
  }

  setDeps(deps: StoreSessionDeps): void {
    this.deps = deps;
  }

  getState = (): StoreSessionState => this.state;

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private update(partial: Partial<StoreSessionState>): void {
    this.state = { ...this.state, ...partial };
    for (const listener of [...this.listeners]) listener();
  }

  // The stored list becomes `tasks`; the list shown is it with the queued previews.
  private showStored(tasks: Task[], partial: Partial<StoreSessionState> = {}): void {
    this.stored = tasks;
    let shown = tasks;
    for (const preview of this.previews) {
      try {
        shown = preview(shown);
      } catch {
        // A preview that cannot be drawn leaves the list as the store holds it.
      }
    }
    this.update({ ...partial, tasks: shown });
  }

  private addPreview(preview: Preview): Preview {
    this.previews.add(preview);
    this.showStored(this.stored);
    return preview;
  }

  private now(): number {
    return (this.deps.now ?? Date.now)();
  }

  private t(key: string, params?: Record<string, string | number>): string {
    return this.deps.translate(key, params);
  }

  private isCurrent(generation: number): boolean {
    return generation === this.generation;
  }

  get currentGeneration(): number {
    return this.generation;
  }

  recentlyMutated = (): boolean => isRecentChange(this.lastChangeAt, this.now());

  queueStoreChange<T>(step: () => Promise<T> | T): Promise<T> {
    return this.queue.enqueue(step);
  }

  // Waits for every queued change, at most limitMs (the quit path).
  settle(limitMs = 2500): Promise<boolean> {
    return settleStoreQueue(this.queue, limitMs);
  }

  // Waits for every queued change without a limit (before an update installs).
  settled(): Promise<void> {
    return this.queue.settled();
  }

  setErrors(errors: string[]): void {
    this.update({ errors });
  }

  addError = (error: unknown): void => {
    const text = failureText(error) || this.t('vault.readFailed');
    if (this.state.errors.includes(text)) return;
    this.update({ errors: [...this.state.errors, text] });
  };

  runStoreChange = (
    operation: StoreOperation,
    options: ChangeOptions = {},
  ): Promise<StoreResult | undefined> => {
    const generation = this.generation;
    const preview =
      options.preview && this.state.root !== null ? this.addPreview(options.preview) : null;
    // Whether the preview was still drawn (it goes with the answer, whatever it is).
    const dropPreview = () => preview !== null && this.previews.delete(preview);
    return this.queue.enqueue(async () => {
      const root = this.state.root;
      try {
        if (!this.isCurrent(generation) || root === null) return undefined;
        this.lastChangeAt = this.now();
        const before = this.stored;
        try {
          const answer = await operation(
            before,
            { tasks: before, errors: this.state.errors },
            root,
          );
          if (!this.isCurrent(generation)) return undefined;
          if (!answer) return answer ?? undefined;
          if (answer.mutationApplied !== false) {
            const changes = diffTaskLists(before, answer.tasks, answer.changedIds);
            if (options.recordHistory === false) this.deps.history.rebaseHistory(changes);
            else this.deps.history.recordChanges(changes, { mergeKey: options.mergeKey });
          }
          dropPreview();
          this.showStored(
            answer.tasks,
            Array.isArray(answer.errors) ? { errors: answer.errors } : {},
          );
          return answer;
        } catch (error) {
          if (!this.isCurrent(generation)) return undefined;
          dropPreview();
          this.showStored(this.stored, {
            errors: [failureText(error) || this.t('vault.saveFailed')],
          });
          throw error;
        } finally {
          this.lastChangeAt = this.now();
        }
      } finally {
        if (dropPreview() && this.isCurrent(generation)) this.showStored(this.stored);
      }
    });
  };

  changeInMemory = (change: (tasks: Task[]) => Task[], options: ChangeOptions = {}): void => {
    const before = this.stored;
    const after = change(before);
    if (options.recordHistory !== false) {
      this.deps.history.recordChanges(diffTaskLists(before, after), {
        mergeKey: options.mergeKey,
      });
    }
    this.showStored(after);
  };

  rereadVault = (): Promise<void> => {
    const root = this.state.root;
    if (root?.kind !== 'desktop') return Promise.resolve();
    const generation = this.generation;
    return this.queue.enqueue(async () => {
      if (!this.isCurrent(generation)) return;
      try {
        const read = await this.deps.store.rereadDesktop(root);
        if (read === null || !this.isCurrent(generation)) return;
        // A read that finds what is shown (the echo of an own save) changes nothing.
        const tasks = sameItems(this.stored, read.tasks) ? this.stored : read.tasks;
        const errors =
          read.errors.length > 0 && !sameItems(this.state.errors, read.errors)
            ? read.errors
            : this.state.errors;
        if (tasks !== this.stored || errors !== this.state.errors) {
          this.showStored(tasks, { errors });
        }
      } catch (error) {
        if (this.isCurrent(generation)) this.addError(error);
      }
    });
  };

  // Re-arms the back end's watcher for the open desktop folder (on window focus).
  rewatch = (): void => {
    const root = this.state.root;
    if (root?.kind !== 'desktop') return;
    this.deps.store.watchVault(root).catch(this.addError);
  };

  applyHistoryChange = (
    entry: HistoryEntryLike,
    direction: HistoryDirection,
    isCurrent: () => boolean,
  ): Promise<TaskChange[] | undefined> => {
    const root = this.state.root;
    if (root === null) {
      if (isCurrent()) {
        this.showStored(applyChangesInMemory(this.stored, entry.changes, direction));
      }
      return Promise.resolve(undefined);
    }
    const generation = this.generation;
    const stillCurrent = () => isCurrent() && this.isCurrent(generation);
    return this.queue.enqueue(async () => {
      if (!stillCurrent()) return undefined;
      this.lastChangeAt = this.now();
      try {
        const answer = await this.deps.store.applyHistory(root, entry.changes, direction);
        if (!stillCurrent()) return undefined;
        this.showStored(answer.tasks, { errors: answer.errors });
        return answer.changes;
      } finally {
        this.lastChangeAt = this.now();
      }
    });
  };

  openVaultFolder = async (options: OpenFolderOptions = {}): Promise<boolean> => {
    const { store } = this.deps;
    if (!store.storeAvailable()) {
      this.update({ errors: [this.t('vault.unsupported')] });
      return false;
    }
    let result: OpenVaultResult;
    try {
      result = await store.openVault({
        rootPath: options.rootPath,
        useDefault: options.useDefault,
        chooseFrom: options.chooseFrom,
        trusted: options.trusted,
      });
    } catch (error) {
      if (isCancel(error)) return false;
      const message = failureText(error) || this.t('vault.openFailed');
      const shown =
        options.silent && this.deps.rootNotChosenPath(message) === ''
          ? this.t('vault.openLastFailed', { message })
          : message;
      this.update({ errors: [shown] });
      return false;
    }
    this.generation += 1;
    const root = result.root;
    const errors = [...result.errors];
    if (options.expectExisting && result.recreated && root.kind === 'desktop') {
      errors.push(this.t('vault.recreated', { path: root.path }));
    }
    // Previews of the folder left behind go with it.
    this.previews.clear();
    this.showStored(result.tasks, { root, errors });
    // The rest of the folder follows once the open tasks are shown.
    if (result.openOnly) void this.rereadVault();
    this.deps.history.resetHistory();
    void this.readMatricesOnOpen(root);
    if (root.kind === 'desktop') {
      this.update({ recentPaths: rememberVaultPath(this.deps.storage, root.path) });
      store.watchVault(root).catch(() => undefined);
    }
    return true;
  };

  openVaultPath = (path: string): Promise<boolean> =>
    this.openVaultFolder({ rootPath: path, trusted: true, expectExisting: true });

  // Re-reads every task file: the open desktop folder, else the default one, else the picker.
  rereadAll = async (): Promise<boolean> => {
    const root = this.state.root;
    const path = root?.kind === 'desktop' ? root.path : this.state.defaultPath;
    const opened = await this.openVaultFolder(path ? { rootPath: path, trusted: true } : {});
    return opened && path !== '';
  };

  // Opens the remembered folder, else the default one; once, when the frame is first shown. On a
  // first run a default folder that is not there yet stays uncreated: the welcome tour asks
  // where the tasks go, and another choice leaves nothing behind.
  startUp = async (
    isAlive: () => boolean,
    onLoaded: () => void,
    firstRun = false,
  ): Promise<void> => {
    const { store, storage } = this.deps;
    try {
      const defaultPath = (await store.defaultRootPath()) ?? '';
      if (!isAlive()) return;
      this.update({ defaultPath });
      if (defaultPath !== '') {
        const last = readLastVaultPath(storage);
        await store.adoptRoots([last, ...readRecentPaths(storage)]);
        if (!isAlive()) return;
        if (last !== '' && !isOldAppDataVault(last)) {
          await this.openVaultFolder({
            rootPath: last,
            trusted: true,
            silent: true,
            expectExisting: true,
          });
        } else if (!firstRun || (await (store.folderExists?.(defaultPath) ?? true))) {
          if (!isAlive()) return;
          await this.openVaultFolder({ rootPath: defaultPath, trusted: true, silent: true });
        }
      }
    } catch (error) {
      if (!isAlive()) return;
      const message = failureText(error) || this.t('vault.openFailed');
      this.update({ errors: [this.t('vault.openDefaultFailed', { message })] });
    }
    if (isAlive()) onLoaded();
  };

  readMatricesOnOpen = (root: VaultRoot): Promise<void> => {
    const generation = this.generation;
    return this.queue.enqueue(async () => {
      if (!this.isCurrent(generation)) return;
      try {
        const read = await this.deps.store.readMatrices(root);
        if (!this.isCurrent(generation)) return;
        const { matrices } = this.deps;
        if (read.unreadable) this.addError(this.t('vault.matricesUnreadable'));
        else if (read.matrices === null) {
          await this.deps.store.writeMatrices(root, matrices.merge(matrices.profiles()));
        } else matrices.setProfiles(matrices.merge(read.matrices));
      } catch (error) {
        if (this.isCurrent(generation)) this.addError(error);
      }
    });
  };

  updateMatrices = (change: (profiles: MatrixProfile[]) => MatrixProfile[]): Promise<void> => {
    const root = this.state.root;
    if (root === null) return Promise.resolve();
    const generation = this.generation;
    return this.queue.enqueue(async () => {
      if (!this.isCurrent(generation)) return;
      try {
        const read = await this.deps.store.readMatrices(root);
        if (!this.isCurrent(generation)) return;
        if (read.unreadable) {
          this.addError(this.t('vault.matricesUnreadable'));
          return;
        }
        const { matrices } = this.deps;
        const list = read.matrices ?? matrices.merge(matrices.profiles());
        await this.deps.store.writeMatrices(root, change(list));
      } catch (error) {
        if (this.isCurrent(generation)) this.addError(error);
      }
    });
  };
}
