import { textOf, type Quadrant, type Task } from '@quillmark/core';
import type { ActionEnv } from './actionEnv';
import type { ChangeOptions } from '../store/storeSession';
import type { StoreResult } from '../store/storeTypes';
import type { TaskInput } from './taskInput';
import type { TaskPatch } from './updateActions';

interface BoardActions {
  addOneTask: (input: TaskInput) => Promise<StoreResult | undefined>;
  updateTask: (
    task: Task,
    patch: TaskPatch,
    options?: ChangeOptions,
  ) => Promise<StoreResult | undefined>;
}

interface MenuEvent {
  clientX: number;
  clientY: number;
  currentTarget?: EventTarget | null;
  target?: EventTarget | null;
  preventDefault?: () => void;
  stopPropagation?: () => void;
}

function rowOf(event: MenuEvent): Element | null {
  const from = (event.currentTarget ?? event.target) as Element | null;
  if (!from || typeof from.closest !== 'function') return null;
  return from.closest('[data-task-id]');
}

// The board's and the lists' callbacks that are not task actions of their own.
export function makeBoardCallbacks(env: ActionEnv, actions: BoardActions) {
  const onBeginAdd = (quadrant: Quadrant) => {
    const context = env.context();
    context.setEditingTaskId(null);
    context.setInlineAddQuadrant(quadrant);
  };

  const onCancelAdd = () => {
    const context = env.context();
    context.followFocus?.([]);
    context.setInlineAddQuadrant(null);
  };

  // The inline add field: false keeps it open for another try; after an add the focus goes to
  // the new row.
  const onAdd = async (quadrant: Quadrant, title: string): Promise<boolean> => {
    const before = new Set(
      env
        .context()
        .session.getState()
        .tasks.map((task) => task.id),
    );
    try {
      await actions.addOneTask({ title, quadrant, source: 'manual' });
    } catch {
      return false;
    }
    const context = env.context();
    const added = context.session.getState().tasks.filter((task) => !before.has(task.id));
    context.followFocus?.(added.map((task) => task.id));
    context.setInlineAddQuadrant(null);
    return true;
  };

  // Editing ends when the editor finishes, not when the save answers: by then the person may be
  // editing another task, whose editor must stay open. The board does not wait for the save.
  const onEditDone = async (task: Task, title: string): Promise<void> => {
    const context = env.context();
    context.setEditingTaskId((current) => (current === task.id ? null : current));
    context.followFocus?.([task.id]);
    const trimmed = textOf(title).trim();
    if (trimmed === '' || trimmed === task.title) return;
    try {
      await actions.updateTask(task, { title: trimmed });
    } catch {
      // Shown in the error list by the store session.
    }
  };

  const onNotesChange = async (task: Task, notes: string): Promise<void> => {
    try {
      await actions.updateTask(task, { notes }, { mergeKey: `notes:${task.id}` });
    } catch {
      // Shown in the error list by the store session.
    }
  };

  const onDate = (task: Task) => {
    const context = env.context();
    context.closeContextMenu();
    context.openDialog({ type: 'schedule', task });
  };

  const onToggleNotes = (id: string) => env.context().toggleNotes(id);

  const onRequestEdit = (task: Task) => {
    const context = env.context();
    context.closeContextMenu();
    context.setEditingTaskId(task.id);
  };

  const onTagClick = (tag: string) => env.context().setSearchQuery(`#${tag}`);

  const onContextMenu = (event: MenuEvent, task: Task) => {
    event.preventDefault?.();
    event.stopPropagation?.();
    env.context().openContextMenu({
      x: event.clientX,
      y: event.clientY,
      task,
      anchor: rowOf(event),
    });
  };

  const onOpenWeekReview = () => env.context().showWeekReview();

  return {
    onBeginAdd,
    onCancelAdd,
    onAdd,
    onEditDone,
    onNotesChange,
    onDate,
    onToggleNotes,
    onRequestEdit,
    onTagClick,
    onContextMenu,
    onOpenWeekReview,
  };
}
