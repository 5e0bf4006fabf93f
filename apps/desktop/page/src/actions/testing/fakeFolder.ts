// Test support: a task folder kept in memory, with content hashes like the real one.
import { normalizeTask, type Task } from '@quillmark/core';
import { applyChangesInMemory, type TaskChange } from '../../history';
import type { SessionStore } from '../../store/storeSession';
import type { StoreResult } from '../../store/storeTypes';
import type { TaskStoreOps } from '../frameActionContext';

function hashOf(task: Task): string {
  const { contentHash: _h, mtimeMs: _m, path: _p, ...rest } = task;
  let hash = 7;
  for (const ch of JSON.stringify(rest)) hash = (hash * 31 + ch.charCodeAt(0)) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

export interface FakeFolder {
  files: Map<string, Task>;
  ops: Partial<TaskStoreOps>;
  sessionStore: Partial<SessionStore>;
  failNextWrite(message: string): void;
  list(): Task[];
}

export function fakeFolder(initial: Task[] = []): FakeFolder {
  const files = new Map<string, Task>();
  let failure: string | null = null;
  const store = (task: Task): Task => {
    if (failure !== null) {
      const message = failure;
      failure = null;
      throw new Error(message);
    }
    const written = { ...task, path: `Tasks/${task.id}.md`, contentHash: hashOf(task) };
    files.set(task.id, written);
    return written;
  };
  for (const task of initial) store(task);
  const list = () => [...files.values()];
  const answer = (ids: string[], extra: Partial<StoreResult> = {}): StoreResult => ({
    tasks: list(),
    errors: [],
    changedIds: ids,
    ...extra,
  });
  const ops: Partial<TaskStoreOps> = {
    addTask: async (_root, input, clock) => {
      const task = store(normalizeTask(input, clock));
      return answer([task.id], { task });
    },
    updateTask: async (_root, task) => {
      store(task);
      return answer([task.id], { mutationApplied: true });
    },
    saveTasks: async (_root, tasks) => {
      for (const task of tasks) store(task);
      return answer(
        tasks.map((t) => t.id),
        { mutationApplied: tasks.length > 0 },
      );
    },
    deleteTask: async (_root, task) => {
      files.delete(task.id);
      return answer([task.id]);
    },
  };
  const sessionStore: Partial<SessionStore> = {
    openVault: async () => ({
      root: { kind: 'desktop', path: '/v' },
      tasks: list(),
      errors: [],
      recreated: false,
    }),
    applyHistory: async (_root, changes: TaskChange[], direction) => {
      const next = applyChangesInMemory(list(), changes, direction);
      const ids = new Set(changes.map((c) => c.id));
      for (const id of ids) files.delete(id);
      for (const task of next) if (ids.has(task.id)) store(task);
      return answer([...ids]);
    },
  };
  return {
    files,
    ops,
    sessionStore,
    failNextWrite: (message) => void (failure = message),
    list,
  };
}
