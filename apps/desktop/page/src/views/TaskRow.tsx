import type { Quadrant, Task } from '@quillmark/core';
import {
  memo,
  useEffect,
  useId,
  useRef,
  useState,
  type KeyboardEvent,
  type MouseEvent,
} from 'react';
import { isTextEntryTarget } from '../shared/isTextEntryTarget';
import { CloseIcon } from '../icons/CloseIcon';
import { useTranslator } from '../texts';
import type {
  DropTarget,
  MoveDirection,
  MoveRequest,
  RepeatIndicator,
  TaskRowCallbacks,
} from './boardTypes';
import { completedTimeLabel } from './dateLabels';
import { DragGrip } from './DragGrip';
import { DragOverlay } from './DragOverlay';
import { DuePill } from './DuePill';
import { dueLabel } from './dueLabel';
import { NotesEditor } from './NotesEditor';
import { quadrantStyle } from './quadrantMeta';
import { TaskTitle } from './TaskTitle';
import { TaskTitleInput } from './TaskTitleInput';
import { useCompletion } from './useCompletion';
import { useRowDrag } from './useRowDrag';
import { keepRowFocus } from './viewFocus';

const BASE_SHORTCUTS = 'Shift+F10 ContextMenu F2 Delete Enter';
const MOVE_SHORTCUTS =
  'Alt+ArrowUp Alt+ArrowDown Alt+ArrowLeft Alt+ArrowRight Alt+Shift+ArrowUp Alt+Shift+ArrowDown';
const ARROWS: Record<string, MoveDirection> = {
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
};

const noMove = () => {};

function swallow(action: () => unknown): void {
  try {
    const result = action();
    if (result instanceof Promise) result.catch(() => {});
  } catch {
    // The root reports failures of its actions itself.
  }
}

const DONE_CHECK = '.done-check';

// Runs a row action; once it is done (and drawn), a focus it took away goes back to the row's
// check, the row, or its neighbour.
async function keepingFocus(keep: () => void, action: () => unknown): Promise<void> {
  try {
    await action();
  } finally {
    requestAnimationFrame(keep);
  }
}

export interface TaskRowProps extends TaskRowCallbacks {
  task: Task;
  quadrant: Quadrant;
  editing: boolean;
  notesOpen: boolean;
  today: string;
  dragEnabled?: boolean;
  completedView?: boolean;
  repeatIndicator?: RepeatIndicator;
  quadrantTag?: boolean;
  /** Set for a short while after the task was moved. */
  dropAnimating?: boolean;
  /** The row's place in its whole list, when the list renders only some of its rows. */
  rowIndex?: number;
  /** Asks the board to move this task. */
  onMove?: (task: Task, request: MoveRequest) => void;
  /** Reports the drop target under the pointer while this row is dragged. */
  onDragTarget?: (target: DropTarget | null) => void;
}

function classes(...names: (string | false)[]): string {
  return names.filter(Boolean).join(' ');
}

export const TaskRow = memo(function TaskRow({
  task,
  quadrant,
  editing,
  notesOpen,
  today,
  dragEnabled = true,
  completedView = false,
  repeatIndicator = null,
  quadrantTag = false,
  dropAnimating = false,
  rowIndex,
  onMove = noMove,
  onDragTarget = noMove,
  onComplete,
  onDelete,
  onDate,
  onNotesChange,
  onToggleNotes,
  onRequestEdit,
  onEditDone,
  onContextMenu,
  onTagClick,
}: TaskRowProps) {
  const translator = useTranslator();
  const { t } = translator;
  const row = useRef<HTMLElement>(null);
  // A title being saved shows at once, not only when the save answers.
  const [savingTitle, setSavingTitle] = useState<string | null>(null);
  const shown =
    savingTitle === null || savingTitle === task.title ? task : { ...task, title: savingTitle };
  const finishEdit = (edited: Task, title: string) => {
    const saving = onEditDone(edited, title);
    if (title === edited.title || !(saving instanceof Promise)) return;
    setSavingTitle(title);
    saving
      .catch(() => {})
      .finally(() => setSavingTitle((shown) => (shown === title ? null : shown)));
  };
  const hintId = useId();
  // Notes opened by the person take the caret; notes that were open already (a row scrolled back
  // into a long list) leave the focus where it is.
  const notesWereOpen = useRef(notesOpen);
  const notesJustOpened = notesOpen && !notesWereOpen.current;
  useEffect(() => {
    notesWereOpen.current = notesOpen;
  });
  const keeper = useRef<() => void>(() => {});
  const completion = useCompletion(task, (current) =>
    keepingFocus(keeper.current, () => onComplete(current)),
  );
  const drag = useRowDrag({
    enabled: dragEnabled,
    taskId: task.id,
    isCompleting: completion.isCompleting,
    onTarget: onDragTarget,
    onDrop: (target) =>
      onMove(task, {
        kind: 'pointer',
        destinationQuadrant: target.destinationQuadrant,
        destinationIndex: target.destinationIndex,
      }),
  });
  const label = completedView ? null : dueLabel(task, today, translator);

  const openMenu = (clientX: number, clientY: number) => {
    if (!row.current) return;
    onContextMenu({ clientX, clientY, currentTarget: row.current, preventDefault: () => {} }, task);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.target !== event.currentTarget || isTextEntryTarget(event.target)) return;
    if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
      event.preventDefault();
      const box = event.currentTarget.getBoundingClientRect();
      openMenu(box.left + 16, box.bottom);
      return;
    }
    if (event.altKey) {
      const direction = ARROWS[event.key];
      if (!dragEnabled || !direction || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      onMove(task, { kind: 'keyboard', direction, shiftKey: event.shiftKey });
      return;
    }
    if (event.ctrlKey || event.metaKey) return;
    if (event.key === 'F2') {
      if (completedView) return;
      event.preventDefault();
      onRequestEdit(task);
    } else if (event.key === 'Delete') {
      event.preventDefault();
      onDelete(task);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      onToggleNotes(task.id);
    } else if (event.key === 'Escape' && notesOpen) {
      event.preventDefault();
      onToggleNotes(task.id);
    }
  };

  const onRowContextMenu = (event: MouseEvent<HTMLElement>) => {
    if (isTextEntryTarget(event.target)) return;
    event.preventDefault();
    openMenu(event.clientX, event.clientY);
  };

  const onRowDoubleClick = (event: MouseEvent<HTMLElement>) => {
    if (isTextEntryTarget(event.target)) return;
    event.preventDefault();
    onToggleNotes(task.id);
  };

  return (
    <article
      ref={row}
      className={classes(
        'task-row',
        drag.dragging && 'is-dragging',
        dropAnimating && 'is-drop-animating',
        completion.completing && 'is-completing',
        !dragEnabled && 'is-static',
        completedView && 'is-completed-view',
      )}
      draggable={false}
      aria-label={shown.title}
      aria-describedby={dragEnabled ? hintId : undefined}
      aria-keyshortcuts={dragEnabled ? `${BASE_SHORTCUTS} ${MOVE_SHORTCUTS}` : BASE_SHORTCUTS}
      data-task-id={task.id}
      data-row-index={rowIndex}
      tabIndex={0}
      style={quadrantStyle(quadrant)}
      onKeyDown={onKeyDown}
      onContextMenu={onRowContextMenu}
      onDoubleClick={onRowDoubleClick}
      onPointerDown={drag.onPointerDown}
    >
      <div
        className={classes(
          'task-top-row',
          completedView && 'is-completed-view',
          dragEnabled && 'is-draggable',
        )}
      >
        {dragEnabled && <DragGrip />}
        {completedView ? (
          <button
            type="button"
            className="hit-target done-check is-done"
            aria-label={t('task.markNotDone', { title: shown.title })}
            title={t('task.markNotDoneTitle')}
            onClick={(event) => {
              event.stopPropagation();
              const keep = keepRowFocus(row.current, DONE_CHECK);
              swallow(() => keepingFocus(keep, () => onComplete(task)));
            }}
          />
        ) : (
          <button
            type="button"
            className="hit-target done-check"
            aria-label={t('task.markDone', { title: shown.title })}
            disabled={completion.completing}
            onClick={(event) => {
              event.stopPropagation();
              if (!completion.isCompleting())
                keeper.current = keepRowFocus(row.current, DONE_CHECK);
              completion.start();
            }}
          />
        )}
        {editing ? (
          <TaskTitleInput task={task} onEditDone={finishEdit} />
        ) : (
          <TaskTitle
            task={shown}
            quadrant={quadrant}
            quadrantTag={quadrantTag}
            repeatIndicator={repeatIndicator}
            onTagClick={onTagClick}
          />
        )}
        {completedView ? (
          <>
            <span className="completed-time">{completedTimeLabel(task, translator.locale)}</span>
            <button
              type="button"
              className="task-delete-button"
              aria-label={t('task.deleteLabel', { title: shown.title })}
              title={t('task.deleteTitle')}
              onClick={(event) => {
                event.stopPropagation();
                onDelete(task);
              }}
            >
              <CloseIcon size={13} />
            </button>
          </>
        ) : (
          <DuePill task={task} label={label} onDate={onDate} />
        )}
      </div>
      {dragEnabled && (
        <span id={hintId} hidden>
          {t('task.reorderHint')}
        </span>
      )}
      {notesOpen && (
        <NotesEditor
          task={task}
          focusOnOpen={notesJustOpened}
          onNotesChange={onNotesChange}
          onClose={() => {
            row.current?.focus();
            onToggleNotes(task.id);
          }}
        />
      )}
      {drag.overlay && (
        <DragOverlay task={shown} quadrant={quadrant} label={label} place={drag.overlay} />
      )}
    </article>
  );
});
