import type { Quadrant, Task } from '@quillmark/core';
import { Fragment, memo, type MouseEvent } from 'react';
import { PlusIcon } from '../icons/PlusIcon';
import { useTranslator } from '../texts';
import type { BoardCallbacks, DropTarget, MoveRequest } from './boardTypes';
import { DropIndicator } from './DropIndicator';
import { InlineTaskInput } from './InlineTaskInput';
import { QuadrantGlyph } from './QuadrantGlyph';
import { quadrantMeta, quadrantStyle } from './quadrantMeta';
import { TaskRow } from './TaskRow';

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
      <div className="task-scroll">
        <div className="task-stack">
          {tasks.length === 0 && !inlineAddOpen && (
            <p className="quadrant-empty-hint">{t('matrix.dropHint')}</p>
          )}
          {dropTarget?.placement === 'empty' && <DropIndicator />}
          {tasks.map((task) => {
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
                  {...rowProps}
                />
                {anchored && dropTarget.placement === 'after' && <DropIndicator />}
              </Fragment>
            );
          })}
          {inlineAddOpen && (
            <InlineTaskInput quadrant={quadrant} onAdd={onAdd} onCancel={onCancelAdd} />
          )}
        </div>
      </div>
    </section>
  );
});
