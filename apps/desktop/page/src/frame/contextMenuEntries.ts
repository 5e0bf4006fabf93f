import {
  matrixDisplayName,
  matrixIdSlug,
  parseQuadrant,
  type MatrixProfile,
  type Task,
} from '@quillmark/core';
import type { TranslateFn } from '../texts/translator';

export type MenuAction =
  | 'reopen'
  | 'edit'
  | 'notes'
  | 'schedule'
  | 'tagsPriority'
  | 'openFile'
  | 'reveal'
  | 'moveQuadrant'
  | 'moveMatrix'
  | 'delete';

export type MenuEntry =
  | {
      kind: 'item';
      action: MenuAction;
      label: string;
      ariaLabel?: string;
      quadrant?: number;
      matrixId?: string;
      danger?: boolean;
      // The focus goes back to the task's row before the action runs.
      refocus: boolean;
    }
  | { kind: 'separator' }
  | { kind: 'heading'; label: string };

function isCompleted(task: Partial<Task>): boolean {
  return task.completed === true || task.status === 'completed';
}

// The entries of a task's context menu, in order; the file entries only where a desktop
// folder can open and reveal the task's file.
export function contextMenuEntries(
  task: Task,
  profiles: readonly MatrixProfile[],
  t: TranslateFn,
  fileActions = true,
): MenuEntry[] {
  const entries: MenuEntry[] = [];
  if (isCompleted(task)) {
    entries.push({
      kind: 'item',
      action: 'reopen',
      label: t('task.markNotDoneTitle'),
      refocus: true,
    });
  }
  entries.push(
    { kind: 'item', action: 'edit', label: t('menu.edit'), refocus: false },
    { kind: 'item', action: 'notes', label: t('field.notes'), refocus: true },
    { kind: 'item', action: 'schedule', label: t('menu.dateReminder'), refocus: true },
    { kind: 'item', action: 'tagsPriority', label: t('tags.title'), refocus: true },
  );
  if (fileActions) {
    entries.push(
      { kind: 'separator' },
      { kind: 'item', action: 'openFile', label: t('menu.openFile'), refocus: false },
      { kind: 'item', action: 'reveal', label: t('menu.showInFolder'), refocus: false },
    );
  }

  const own = parseQuadrant(task.quadrant);
  const ownMatrix = matrixIdSlug(task.matrixId);
  const moves: MenuEntry[] = [];
  for (const quadrant of [1, 2, 3, 4]) {
    if (quadrant === own) continue;
    const action = t(`quadrant.${quadrant}.action`);
    moves.push({
      kind: 'item',
      action: 'moveQuadrant',
      quadrant,
      label: t('menu.moveQuadrantItem', { quadrant, action }),
      ariaLabel: t('menu.moveQuadrantLabel', { quadrant, action }),
      refocus: true,
    });
  }
  for (const profile of profiles) {
    if (profile.id === ownMatrix) continue;
    const name = matrixDisplayName(profile, t('matrix.defaultName')) || profile.id;
    moves.push({
      kind: 'item',
      action: 'moveMatrix',
      matrixId: profile.id,
      label: name,
      ariaLabel: t('menu.moveMatrixLabel', { name }),
      refocus: true,
    });
  }
  if (moves.length > 0) {
    entries.push({ kind: 'separator' }, { kind: 'heading', label: t('menu.moveTo') }, ...moves);
  }
  entries.push(
    { kind: 'separator' },
    { kind: 'item', action: 'delete', label: t('common.delete'), danger: true, refocus: true },
  );
  return entries;
}
