import {
  matrixIdSlug,
  nextPosition,
  parseQuadrant,
  type Quadrant,
  type Task,
} from '@quillmark/core';
import type { ActionEnv } from './actionEnv';
import { matrixName, quadrantText } from './actionTexts';
import type { TaskChangeAnswer } from './runTaskChange';
import type { TaskPatch } from './updateActions';
import { wasApplied } from './wasApplied';

type Update = (task: Task, patch: TaskPatch) => Promise<TaskChangeAnswer>;

// Reopening and the context menu's moves; their failures are already in the error list.
export function makeMoveActions(env: ActionEnv, update: Update) {
  const settle = async (run: Promise<TaskChangeAnswer>, text: () => string) => {
    try {
      const { result, withFolder } = await run;
      if (wasApplied(result, withFolder)) env.context().announce(text());
    } catch {
      // Shown in the error list by the store session.
    }
  };

  const reopenTask = async (task: Task): Promise<void> => {
    env.context().closeContextMenu();
    const run = update(task, (newest, tasks) => ({
      completed: false,
      status: 'active',
      completedAt: '',
      position: nextPosition(tasks, newest.quadrant, newest.matrixId),
    }));
    await settle(run, () => env.context().t('announce.reopened', { title: task.title }));
  };

  const moveTaskToQuadrant = async (task: Task, quadrant: Quadrant | number): Promise<void> => {
    env.context().closeContextMenu();
    const target = parseQuadrant(quadrant);
    if (target === parseQuadrant(task.quadrant)) return;
    const run = update(task, (newest, tasks) => ({
      quadrant: target,
      position: nextPosition(tasks, target, newest.matrixId),
    }));
    await settle(run, () => {
      const { t } = env.context();
      const name = quadrantText(t, target, 'announce.anotherQuadrant');
      return t('announce.movedToQuadrant', { title: task.title, quadrant: name });
    });
  };

  const moveTaskToMatrix = async (task: Task, matrixId: string): Promise<void> => {
    env.context().closeContextMenu();
    const target = matrixIdSlug(matrixId);
    if (target === matrixIdSlug(task.matrixId)) return;
    const run = update(task, (newest, tasks) => ({
      matrixId: target,
      position: nextPosition(tasks, newest.quadrant, target),
    }));
    await settle(run, () => {
      const { t, shownProfiles } = env.context();
      const name = matrixName(t, shownProfiles, target);
      return t('announce.movedToMatrix', { title: task.title, name });
    });
  };

  return { reopenTask, moveTaskToQuadrant, moveTaskToMatrix };
}
