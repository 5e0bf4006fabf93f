import type { Task } from '@quillmark/core';
import { useEffect, useRef, useState, type RefObject } from 'react';
import { useStableCallback } from '../frame/useStableCallback';
import { useTranslator } from '../texts';
import { sameDropTarget, type DropTarget, type MoveRequest, type MoveResult } from './boardTypes';
import { quadrantMeta } from './quadrantMeta';

export const DROP_ANIMATION_MS = 320;

export interface Announcement {
  key: number;
  text: string;
}

function rowOf(board: HTMLElement | null, taskId: string): HTMLElement | null {
  if (!board) return null;
  for (const row of board.querySelectorAll<HTMLElement>('[data-task-id]')) {
    if (row.getAttribute('data-task-id') === taskId) return row;
  }
  return null;
}

// The board's side of a move: the drop target while dragging, the request to the root, the
// short landing animation, the announcement and, after a keyboard move, the focus.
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
    let result: MoveResult;
    try {
      result = await onReorder(task, request);
    } catch {
      return;
    }
    if (!result || !result.applied) return;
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
      requestAnimationFrame(() => rowOf(board.current, moved.id)?.focus());
    }
  });

  return { dropTarget, setDropTarget, animatingTaskId, announcement, move };
}
