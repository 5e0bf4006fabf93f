import type { Task } from '@quillmark/core';
import { useEffect, useRef, useState, type RefObject } from 'react';
import { useStableCallback } from '../shared/useStableCallback';
import { useTranslator } from '../texts';
import { sameDropTarget, type DropTarget, type MoveRequest, type MoveResult } from './boardTypes';
import { quadrantMeta } from './quadrantMeta';
import { focusIsLost, rowOfTask } from './viewFocus';

export const DROP_ANIMATION_MS = 320;

interface PendingFocus {
  taskId: string;
  // The quadrant the row is to be focused in; null while the move is saved (the board may draw
  // it in its new place before that).
  quadrant: number | null;
  origin: Element | null;
}

export interface Announcement {
  key: number;
  text: string;
}

// The board's side of a move: the drop target while dragging, the request to the root, the
// short landing animation, the announcement and, after a keyboard move, the focus (only while it
// is still where the move left it: the user may have gone on while the move was saved).
export function useBoardMoves(
  board: RefObject<HTMLElement | null>,
  onReorder: (task: Task, request: MoveRequest) => MoveResult | Promise<MoveResult>,
) {
  const { t } = useTranslator();
  const [dropTarget, setDropTargetState] = useState<DropTarget | null>(null);
  const [animatingTaskId, setAnimatingTaskId] = useState<string | null>(null);
  const [announcement, setAnnouncement] = useState<Announcement | null>(null);
  const animationTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const announcementKey = useRef(0);
  const pendingFocus = useRef<PendingFocus | null>(null);
  const [, setFocusChecks] = useState(0);

  useEffect(
    () => () => {
      if (animationTimer.current !== null) clearTimeout(animationTimer.current);
    },
    [],
  );

  const setDropTarget = useStableCallback((next: DropTarget | null) => {
    setDropTargetState((previous) => (sameDropTarget(previous, next) ? previous : next));
  });

  const move = useStableCallback(async (task: Task, request: MoveRequest) => {
    setDropTarget(null);
    const origin = document.activeElement;
    const keyboard = request.kind === 'keyboard';
    if (keyboard) pendingFocus.current = { taskId: task.id, quadrant: null, origin };
    // A move that did not apply leaves its row where it was: the focus goes back with it unless
    // the user has gone on meanwhile.
    const stayed = () => {
      if (!keyboard) return;
      const active = document.activeElement;
      if (active !== rowOfTask(board.current, task.id) && !focusIsLost()) return;
      pendingFocus.current = { taskId: task.id, quadrant: task.quadrant, origin: active };
      setFocusChecks((count) => count + 1);
    };
    let result: MoveResult;
    try {
      result = await onReorder(task, request);
    } catch {
      stayed();
      return;
    }
    if (!result || !result.applied) {
      stayed();
      return;
    }
    const moved = result.task ?? task;

    if (animationTimer.current !== null) clearTimeout(animationTimer.current);
    setAnimatingTaskId(moved.id);
    animationTimer.current = setTimeout(() => {
      animationTimer.current = null;
      setAnimatingTaskId(null);
    }, DROP_ANIMATION_MS);

    const position =
      result.task || request.kind !== 'pointer' ? moved.position : request.destinationIndex;
    const quadrant =
      result.task || request.kind !== 'pointer' ? moved.quadrant : request.destinationQuadrant;
    announcementKey.current += 1;
    setAnnouncement({
      key: announcementKey.current,
      text: t('matrix.moved', {
        title: moved.title,
        position: position + 1,
        quadrant: t(quadrantMeta[quadrant]?.actionKey ?? quadrantMeta[4].actionKey),
      }),
    });

    if (request.kind === 'keyboard') {
      pendingFocus.current = { taskId: moved.id, quadrant: moved.quadrant, origin };
      setFocusChecks((count) => count + 1);
    }
  });

  // The moved row may be drawn in its new quadrant before the save answered (the board shows the
  // move at once) or some renders after; until then the old row (or nothing, once it is gone)
  // holds the focus.
  useEffect(() => {
    const pending = pendingFocus.current;
    if (!pending) return;
    if (document.activeElement !== pending.origin && !focusIsLost()) {
      pendingFocus.current = null;
      return;
    }
    const row = rowOfTask(board.current, pending.taskId);
    const shownIn = row?.closest('[data-quadrant]')?.getAttribute('data-quadrant');
    if (!row || (pending.quadrant !== null && shownIn !== String(pending.quadrant))) return;
    if (pending.quadrant === null && row === document.activeElement) return;
    pendingFocus.current = null;
    row.focus();
  });

  return { dropTarget, setDropTarget, animatingTaskId, announcement, move };
}
