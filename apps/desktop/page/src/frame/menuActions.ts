import type { Task } from '@quillmark/core';
import { errorText } from '../shared/errorText';
import { openTaskInEditor, revealTaskFile } from '../store/fileActions';
import type { VaultRoot } from '../store/storeTypes';
import type { TranslateFn } from '../texts/translator';
import type { MenuAction, MenuEntry } from './contextMenuEntries';

export interface MenuActionHandlers {
  reopen: (task: Task) => void;
  edit: (task: Task) => void;
  toggleNotes: (id: string) => void;
  schedule: (task: Task) => void;
  tagsPriority: (task: Task) => void;
  moveQuadrant: (task: Task, quadrant: number) => void;
  moveMatrix: (task: Task, matrixId: string) => void;
  delete: (task: Task) => void;
  // A failed file action replaces the error list with its one message.
  showError: (message: string) => void;
}

// Runs a task menu entry; the menu is closed by the caller first.
export function runMenuAction(
  action: MenuAction,
  entry: Extract<MenuEntry, { kind: 'item' }>,
  task: Task,
  root: VaultRoot | null,
  handlers: MenuActionHandlers,
  t: TranslateFn,
): void {
  const fileAction = (run: Promise<boolean>, unavailable: string) => {
    run.then(
      (done) => {
        if (!done) handlers.showError(t(unavailable));
      },
      (error: unknown) => handlers.showError(errorText(error, String(error))),
    );
  };
  switch (action) {
    case 'reopen':
      return handlers.reopen(task);
    case 'edit':
      return handlers.edit(task);
    case 'notes':
      return handlers.toggleNotes(task.id);
    case 'schedule':
      return handlers.schedule(task);
    case 'tagsPriority':
      return handlers.tagsPriority(task);
    case 'openFile':
      return fileAction(openTaskInEditor(root, task), 'menu.openFileUnavailable');
    case 'reveal':
      return fileAction(revealTaskFile(root, task), 'menu.showInFolderUnavailable');
    case 'moveQuadrant':
      if (entry.quadrant !== undefined) handlers.moveQuadrant(task, entry.quadrant);
      return;
    case 'moveMatrix':
      if (entry.matrixId !== undefined) handlers.moveMatrix(task, entry.matrixId);
      return;
    case 'delete':
      return handlers.delete(task);
  }
}
