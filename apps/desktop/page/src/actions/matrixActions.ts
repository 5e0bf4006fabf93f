import {
  GENERAL_MATRIX_ID,
  createMatrixProfile,
  isDoneTask,
  matrixIdSlug,
  mergeMatrixProfiles,
  nextPosition,
  nowIso,
  removeMatrixProfile,
  renameMatrixProfile,
  textOf,
  upsertMatrixProfile,
  withMatrixProfile,
  type MatrixProfile,
  type Task,
} from '@quillmark/core';
import type { ActionEnv } from './actionEnv';
import { runTaskChange } from './runTaskChange';
import { clockOf, storeOps } from './taskStoreOps';
import { wasApplied } from './wasApplied';

const TEMPLATES = ['school', 'work', 'custom'];

export interface NewMatrix {
  name: unknown;
  template?: unknown;
}

// The tasks of one matrix moved, one after another, to the ends of the target's quadrants;
// only completed tasks keep their positions (an archived one is placed like an open one).
function movedTasks(tasks: Task[], from: string, to: string, updatedAt: string): Task[] {
  const list = [...tasks];
  const moved: Task[] = [];
  list.forEach((task, index) => {
    if (matrixIdSlug(task.matrixId) !== from) return;
    const position = isDoneTask(task) ? task.position : nextPosition(list, task.quadrant, to);
    const next = { ...task, matrixId: to, position, updatedAt };
    list[index] = next;
    moved.push(next);
  });
  return moved;
}

function withReplaced(tasks: Task[], moved: Task[]): Task[] {
  const byId = new Map(moved.map((task) => [task.id, task] as const));
  return tasks.map((task) => byId.get(task.id) ?? task);
}

// Matrix spaces: the settings' profiles and the folder's matrix list.
export function makeMatrixActions(env: ActionEnv) {
  const closeEditors = () => {
    const context = env.context();
    context.setInlineAddQuadrant(null);
    context.setEditingTaskId(null);
  };

  const mergedProfiles = (): MatrixProfile[] => {
    const { settings, session } = env.context();
    return mergeMatrixProfiles(settings.matrixProfiles, session.getState().tasks);
  };

  const selectMatrix = (id: string): void => {
    const context = env.context();
    const slug = matrixIdSlug(id);
    const profile = context.shownProfiles.find((entry) => entry.id === slug);
    if (!profile) return;
    closeEditors();
    context.updateSettings((current) => ({
      ...current,
      activeMatrixId: slug,
      matrixProfiles: withMatrixProfile(current.matrixProfiles, profile),
    }));
  };

  const createMatrix = ({ name, template }: NewMatrix): MatrixProfile | null => {
    const trimmed = textOf(name).trim();
    if (trimmed === '') return null;
    const context = env.context();
    const kind = TEMPLATES.includes(textOf(template)) ? textOf(template) : 'custom';
    context.setView('matrix');
    closeEditors();
    const merged = mergedProfiles();
    const profile = createMatrixProfile(trimmed, kind, merged, clockOf(context));
    context.updateSettings({ matrixProfiles: [...merged, profile], activeMatrixId: profile.id });
    void context.session.updateMatrices((list) => upsertMatrixProfile(list, profile));
    context.closeDialog();
    return profile;
  };

  const renameMatrix = (id: string, name: unknown): void => {
    const context = env.context();
    const slug = matrixIdSlug(id);
    const merged = mergedProfiles();
    context.updateSettings({ matrixProfiles: renameMatrixProfile(merged, slug, name) });
    const shown = merged.find((entry) => entry.id === slug) ?? {
      id: slug,
      name: textOf(name),
      template: 'custom',
      createdAt: '',
    };
    void context.session.updateMatrices((list) =>
      renameMatrixProfile(
        list.some((entry) => entry.id === slug) ? list : upsertMatrixProfile(list, shown),
        slug,
        name,
      ),
    );
  };

  const removeMatrix = async (
    id: string,
    targetId: string = GENERAL_MATRIX_ID,
  ): Promise<boolean> => {
    const slug = matrixIdSlug(id);
    if (slug === GENERAL_MATRIX_ID) return false;
    const target = matrixIdSlug(targetId || GENERAL_MATRIX_ID);
    if (target === slug) return false;
    const context = env.context();
    const clock = clockOf(context);
    const ops = storeOps(context);
    try {
      const { result, withFolder } = await runTaskChange(context, {
        folder: (tasks, prev, root) => {
          const moved = movedTasks(tasks, slug, target, nowIso(clock));
          if (moved.length === 0)
            return Promise.resolve({ tasks, errors: prev.errors, changedIds: [] });
          return ops.saveTasks(root, moved, prev);
        },
        memory: (tasks) => withReplaced(tasks, movedTasks(tasks, slug, target, nowIso(clock))),
      });
      if (!wasApplied(result, withFolder)) return false;
    } catch {
      return false;
    }
    const after = env.context();
    after.updateSettings((current) => ({
      ...current,
      matrixProfiles: removeMatrixProfile(
        mergeMatrixProfiles(current.matrixProfiles, after.session.getState().tasks),
        slug,
      ),
      activeMatrixId:
        matrixIdSlug(current.activeMatrixId) === slug ? target : current.activeMatrixId,
    }));
    void after.session.updateMatrices((list) => removeMatrixProfile(list, slug));
    return true;
  };

  return { selectMatrix, createMatrix, renameMatrix, removeMatrix };
}
