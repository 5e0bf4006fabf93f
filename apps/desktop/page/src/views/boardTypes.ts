import type { Quadrant, Task } from '@quillmark/core';

export type DropPlacement = 'before' | 'after' | 'empty';

/** Where a dragged task would land. */
export interface DropTarget {
  destinationQuadrant: Quadrant;
  /** Index in the destination quadrant's list with the dragged task left out. */
  destinationIndex: number;
  /** The row the indicator sits next to; empty when none. */
  anchorTaskId: string;
  placement: DropPlacement;
}

export function sameDropTarget(a: DropTarget | null, b: DropTarget | null): boolean {
  if (!a || !b) return !a && !b;
  return (
    a.destinationQuadrant === b.destinationQuadrant &&
    a.destinationIndex === b.destinationIndex &&
    a.anchorTaskId === b.anchorTaskId &&
    a.placement === b.placement
  );
}

export type MoveDirection = 'up' | 'down' | 'left' | 'right';

/** What a view asks the root to move. */
export type MoveRequest =
  | { kind: 'pointer'; destinationQuadrant: Quadrant; destinationIndex: number }
  | { kind: 'keyboard'; direction: MoveDirection; shiftKey: boolean };

/** The root's answer to a move: the moved task as now stored, when applied. */
export interface MoveResult {
  applied: boolean;
  task?: Task;
}

export type RepeatIndicator = 'glyph' | 'label' | null;

/** What the row hands to onContextMenu: the pointer position and the row it belongs to. */
export interface TaskMenuEvent {
  clientX: number;
  clientY: number;
  /** The task's row element. */
  currentTarget: HTMLElement;
  preventDefault(): void;
}

/** Callbacks every task row uses; the root owns the behaviour. */
export interface TaskRowCallbacks {
  onComplete: (task: Task) => unknown;
  onDelete: (task: Task) => void;
  onDate: (task: Task) => void;
  onNotesChange: (task: Task, notes: string) => void;
  onToggleNotes: (taskId: string) => void;
  onRequestEdit: (task: Task) => void;
  onEditDone: (task: Task, title: string) => unknown;
  onContextMenu: (event: TaskMenuEvent, task: Task) => void;
  onTagClick?: (tag: string) => void;
}

export interface BoardCallbacks extends TaskRowCallbacks {
  onBeginAdd: (quadrant: Quadrant) => void;
  onCancelAdd: () => void;
  /** Answers false when the add failed (the field stays open). */
  onAdd: (quadrant: Quadrant, title: string) => boolean | Promise<boolean>;
  onReorder: (task: Task, request: MoveRequest) => MoveResult | Promise<MoveResult>;
}

export interface QuadrantTasks {
  quadrant: Quadrant;
  tasks: readonly Task[];
}
