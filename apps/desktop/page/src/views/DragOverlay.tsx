import type { Quadrant, Task } from '@quillmark/core';
import { createPortal } from 'react-dom';
import { DragGrip } from './DragGrip';
import type { DueLabel } from './dueLabel';
import { quadrantStyle } from './quadrantMeta';
import type { OverlayPlace } from './useRowDrag';

export interface DragOverlayProps {
  task: Task;
  quadrant: Quadrant;
  label: DueLabel | null;
  place: OverlayPlace;
}

// The floating copy of a dragged row; it never takes the pointer.
export function DragOverlay({ task, quadrant, label, place }: DragOverlayProps) {
  return createPortal(
    <div
      className="task-drag-overlay"
      aria-hidden="true"
      style={quadrantStyle(quadrant, {
        position: 'fixed',
        left: place.left,
        top: place.top,
        width: place.width,
        pointerEvents: 'none',
      })}
    >
      <div className="task-top-row is-draggable">
        <DragGrip />
        <span className="done-check" />
        <span className="task-title">{task.title}</span>
        {label ? (
          <span className={`due-pill ${label.tone}`}>{label.text}</span>
        ) : (
          <span className="due-pill due-placeholder" />
        )}
      </div>
    </div>,
    document.body,
  );
}
