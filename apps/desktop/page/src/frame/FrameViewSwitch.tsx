import type { MatrixProfile, Quadrant } from '@quillmark/core';
import { useMemo } from 'react';
import type { FrameActions } from '../actions';
import { ListView } from '../views/ListView';
import { MatrixView } from '../views/MatrixView';
import type { FrameView } from './frameViews';
import type { ViewContents } from './viewContents';

export interface FrameViewSwitchProps {
  view: FrameView;
  matrix: MatrixProfile | null;
  contents: ViewContents;
  searching: boolean;
  today: string;
  inlineAddQuadrant: number | null;
  expandedNotes: ReadonlySet<string>;
  editingTaskId: string | null;
  actions: FrameActions;
}

const QUADRANT_IDS: readonly Quadrant[] = [1, 2, 3, 4];

// The board or one of the lists, with the frame's actions as their callbacks.
export function FrameViewSwitch({
  view,
  matrix,
  contents,
  searching,
  today,
  inlineAddQuadrant,
  expandedNotes,
  editingTaskId,
  actions,
}: FrameViewSwitchProps) {
  const rowCallbacks = {
    onComplete: actions.onComplete,
    onDelete: actions.onDelete,
    onDate: actions.onDate,
    onNotesChange: actions.onNotesChange,
    onToggleNotes: actions.onToggleNotes,
    onRequestEdit: actions.onRequestEdit,
    onEditDone: actions.onEditDone,
    onContextMenu: actions.onContextMenu,
    onTagClick: actions.onTagClick,
  };
  const quadrants = useMemo(
    () => QUADRANT_IDS.map((quadrant) => ({ quadrant, tasks: contents.quadrants[quadrant - 1] })),
    [contents.quadrants],
  );
  if (view === 'matrix') {
    return (
      <MatrixView
        matrix={matrix}
        quadrants={quadrants}
        inlineAddQuadrant={inlineAddQuadrant}
        expandedNotes={expandedNotes}
        editingTaskId={editingTaskId}
        today={today}
        onBeginAdd={actions.onBeginAdd}
        onCancelAdd={actions.onCancelAdd}
        onAdd={actions.onAdd}
        onReorder={actions.onReorder}
        {...rowCallbacks}
      />
    );
  }
  return (
    <ListView
      view={view}
      tasks={contents[view]}
      searching={searching}
      today={today}
      expandedNotes={expandedNotes}
      editingTaskId={editingTaskId}
      onReopen={actions.onReopen}
      onOpenWeekReview={actions.onOpenWeekReview}
      {...rowCallbacks}
    />
  );
}
