import type { Quadrant, Task } from '@quillmark/core';
import { Fragment, memo, useRef, type MouseEvent } from 'react';
import { PlusIcon } from '../icons/PlusIcon';
import { useTranslator } from '../texts';
import type { BoardCallbacks, DropTarget, MoveRequest } from './boardTypes';
import { DropIndicator } from './DropIndicator';
import { InlineTaskInput } from './InlineTaskInput';
import { QuadrantGlyph } from './QuadrantGlyph';
import { quadrantMeta, quadrantStyle } from './quadrantMeta';
import { RowGap } from './RowGap';
import { WINDOW_FROM_ROWS, rowSegments, visibleRange } from './rowWindow';
import { TaskRow } from './TaskRow';
import { useFocusedRow } from './useFocusedRow';
import { useRowWindow } from './useRowWindow';

// A double click on these does not open the inline add field.
const NOT_BACKGROUND =
  'button, input, textarea, select, a, [contenteditable="true"], .task-row, .task-drag-overlay';

export interface QuadrantSectionProps extends Omit<BoardCallbacks, 'onReorder'> {
  quadrant: Quadrant;
  tasks: readonly Task[];
  inlineAddOpen: boolean;
  /** The board's drop target when it lies in this quadrant. */
  dropTarget: DropTarget | null;
  expandedNotes: ReadonlySet<string>;
  editingTaskId: string | null;
  animatingTaskId: string | null;
  today: string;
  onMove: (task: Task, request: MoveRequest) => void;
  onDragTarget: (target: DropTarget | null) => void;
}

export const QuadrantSection = memo(function QuadrantSection({
  quadrant,
  tasks,
  inlineAddOpen,
  dropTarget,
  expandedNotes,
  editingTaskId,
  animatingTaskId,
  today,
  onBeginAdd,
  onCancelAdd,
  onAdd,
  ...rowProps
}: QuadrantSectionProps) {
  const { t } = useTranslator();
  const action = t(quadrantMeta[quadrant].actionKey);
  const scroll = useRef<HTMLDivElement>(null);
  const windowed = tasks.length >= WINDOW_FROM_ROWS;
  const view = useRowWindow(scroll, windowed);
  const [focusedTaskId, onStackFocus] = useFocusedRow();
  // Rows that stay rendered wherever the list is scrolled.
  const pinned = windowed
    ? [focusedTaskId, editingTaskId, animatingTaskId, dropTarget?.anchorTaskId].map((id) =>
        id ? tasks.findIndex((task) => task.id === id) : -1,
      )
    : [];
  const segments = rowSegments(tasks.length, visibleRange(tasks.length, view), pinned);

  const row = (task: Task, index: number) => {
    const anchored = dropTarget !== null && dropTarget.anchorTaskId === task.id;
    return (
      <Fragment key={task.id}>
        {anchored && dropTarget.placement === 'before' && <DropIndicator />}
        <TaskRow
          task={task}
          quadrant={quadrant}
          editing={editingTaskId === task.id}
          notesOpen={expandedNotes.has(task.id)}
          today={today}
          dragEnabled
          repeatIndicator="glyph"
          dropAnimating={animatingTaskId === task.id}
          rowIndex={windowed ? index : undefined}
          {...rowProps}
        />
        {anchored && dropTarget.placement === 'after' && <DropIndicator />}
      </Fragment>
    );
  };

  const onDoubleClick = (event: MouseEvent<HTMLElement>) => {
    if (event.button !== 0 || event.defaultPrevented) return;
    const target = event.target as Element | null;
    if (target?.closest?.(NOT_BACKGROUND)) return;
    onBeginAdd(quadrant);
  };

  return (
    <section
      className={dropTarget ? 'quadrant is-drop-target' : 'quadrant'}
      data-quadrant={quadrant}
      style={quadrantStyle(quadrant)}
      onDoubleClick={onDoubleClick}
    >
      <header className="quadrant-header">
        <QuadrantGlyph lit={quadrant} />
        <div className="quadrant-heading">
          <strong>{action}</strong>
          <span>{t(quadrantMeta[quadrant].labelKey)}</span>
        </div>
        <span className="task-count" title={t('matrix.taskCount', { count: tasks.length })}>
          {tasks.length}
        </span>
        <button
          type="button"
          className="hit-target quadrant-add"
          title={t('matrix.addNewTask')}
          aria-label={t('matrix.addTaskTo', { action })}
          onClick={() => onBeginAdd(quadrant)}
        >
          <PlusIcon size={13} strokeWidth={2} />
        </button>
      </header>
      <div className="task-scroll" ref={scroll}>
        <div
          className="task-stack"
          data-row-count={windowed ? tasks.length : undefined}
          onFocus={onStackFocus}
        >
          {tasks.length === 0 && !inlineAddOpen && (
            <p className="quadrant-empty-hint">{t('matrix.dropHint')}</p>
          )}
          {dropTarget?.placement === 'empty' && <DropIndicator />}
          {segments.flatMap((segment, at) =>
            segment.kind === 'gap'
              ? [<RowGap key={`gap-${at}`} rows={segment.rows} rowHeight={view.rowHeight} />]
              : tasks
                  .slice(segment.from, segment.to)
                  .map((task, offset) => row(task, segment.from + offset)),
          )}
          {inlineAddOpen && (
            <InlineTaskInput quadrant={quadrant} onAdd={onAdd} onCancel={onCancelAdd} />
          )}
        </div>
      </div>
    </section>
  );
});
