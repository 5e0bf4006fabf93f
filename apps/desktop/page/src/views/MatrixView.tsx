import type { MatrixProfile, Task } from '@quillmark/core';
import { memo, useRef } from 'react';
import type { BoardCallbacks, QuadrantTasks } from './boardTypes';
import { QUADRANTS } from './quadrantMeta';
import { QuadrantSection } from './QuadrantSection';
import { useBoardMoves } from './useBoardMoves';

export interface MatrixViewProps extends BoardCallbacks {
  matrix?: MatrixProfile | null;
  /** Quadrants 1 to 4 with their ordered (and search-filtered) tasks. */
  quadrants: readonly QuadrantTasks[];
  inlineAddQuadrant: number | null;
  expandedNotes: ReadonlySet<string>;
  editingTaskId: string | null;
  today: string;
}

const NO_TASKS: readonly Task[] = [];

// The 2x2 board. It owns only the drag state and its live region; tasks come from the root.
export const MatrixView = memo(function MatrixView({
  matrix,
  quadrants,
  inlineAddQuadrant,
  expandedNotes,
  editingTaskId,
  today,
  onReorder,
  ...callbacks
}: MatrixViewProps) {
  const board = useRef<HTMLElement>(null);
  const { dropTarget, setDropTarget, animatingTaskId, announcement, move } = useBoardMoves(
    board,
    onReorder,
  );

  return (
    <section
      className="matrix-grid"
      ref={board}
      data-matrix-id={matrix?.id || undefined}
      data-focus-home
      tabIndex={-1}
    >
      {QUADRANTS.map((quadrant) => (
        <QuadrantSection
          key={quadrant}
          quadrant={quadrant}
          tasks={quadrants.find((entry) => entry.quadrant === quadrant)?.tasks ?? NO_TASKS}
          inlineAddOpen={inlineAddQuadrant === quadrant}
          dropTarget={dropTarget?.destinationQuadrant === quadrant ? dropTarget : null}
          expandedNotes={expandedNotes}
          editingTaskId={editingTaskId}
          animatingTaskId={animatingTaskId}
          today={today}
          onMove={move}
          onDragTarget={setDropTarget}
          {...callbacks}
        />
      ))}
      <div className="sr-only" aria-live="polite" aria-atomic="true">
        {announcement && <span key={announcement.key}>{announcement.text}</span>}
      </div>
    </section>
  );
});
