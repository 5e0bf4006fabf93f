import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { DropTarget } from './boardTypes';
import { dropTargetAt } from './dropTargetAt';

const DRAG_THRESHOLD_PX = 6;
const NO_DRAG_TARGETS = 'button, input, textarea, select, [contenteditable="true"]';

export interface OverlayPlace {
  left: number;
  top: number;
  width: number;
}

interface DragSession {
  pointerId: number;
  startX: number;
  startY: number;
  offsetX: number;
  offsetY: number;
  width: number;
  began: boolean;
  stop: () => void;
}

interface RowDragOptions {
  enabled: boolean;
  taskId: string;
  isCompleting: () => boolean;
  onTarget: (target: DropTarget | null) => void;
  onDrop: (target: DropTarget) => void;
}

// Pointer dragging of one row: a press becomes a drag after 6 px; the release asks for a move.
export function useRowDrag({ enabled, taskId, isCompleting, onTarget, onDrop }: RowDragOptions) {
  const [overlay, setOverlay] = useState<OverlayPlace | null>(null);
  const session = useRef<DragSession | null>(null);
  const latest = useRef({ taskId, onTarget, onDrop });
  latest.current = { taskId, onTarget, onDrop };

  useEffect(() => () => session.current?.stop(), []);

  const onPointerDown = (event: ReactPointerEvent<HTMLElement>) => {
    if (!enabled || event.button !== 0 || isCompleting()) return;
    const target = event.target as Element | null;
    if (target?.closest?.(NO_DRAG_TARGETS)) return;
    session.current?.stop();
    latest.current.onTarget(null);
    const box = event.currentTarget.getBoundingClientRect();

    const move = (e: PointerEvent) => {
      const s = session.current;
      if (!s || e.pointerId !== s.pointerId) return;
      if (!s.began) {
        if (Math.hypot(e.clientX - s.startX, e.clientY - s.startY) <= DRAG_THRESHOLD_PX) return;
        s.began = true;
      }
      e.preventDefault();
      setOverlay({ left: e.clientX - s.offsetX, top: e.clientY - s.offsetY, width: s.width });
      latest.current.onTarget(dropTargetAt(e.clientX, e.clientY, latest.current.taskId));
    };
    const up = (e: PointerEvent) => {
      const s = session.current;
      if (!s || e.pointerId !== s.pointerId) return;
      const dropTarget = dropTargetAt(e.clientX, e.clientY, latest.current.taskId);
      const began = s.began;
      s.stop();
      if (!began) return;
      e.preventDefault();
      if (dropTarget) latest.current.onDrop(dropTarget);
    };
    const cancel = (e: PointerEvent) => {
      const s = session.current;
      if (s && e.pointerId === s.pointerId) s.stop();
    };
    const stop = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', cancel);
      const wasDragging = session.current?.began ?? false;
      session.current = null;
      setOverlay(null);
      if (wasDragging) latest.current.onTarget(null);
    };

    session.current = {
      pointerId: event.pointerId,
      startX: event.clientX,
      startY: event.clientY,
      offsetX: event.clientX - box.left,
      offsetY: event.clientY - box.top,
      width: box.width,
      began: false,
      stop,
    };
    window.addEventListener('pointermove', move, { passive: false });
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', cancel);
  };

  return { overlay, dragging: overlay !== null, onPointerDown };
}
