import { useMemo, useRef } from 'react';
import type { ActionEnv } from './actionEnv';
import { makeAddActions } from './addActions';
import { makeBoardCallbacks } from './boardCallbacks';
import { makeCompleteTask } from './completeTask';
import { makeDeleteActions } from './deleteActions';
import { makeDialogSaves } from './dialogSaves';
import { makeFolderActions } from './folderActions';
import { makeMatrixActions } from './matrixActions';
import { makeTourActions } from './tourActions';
import { makeTrashAndCopyActions } from './trashAndCopyActions';
import type { FrameActionContext } from './frameActionContext';
import { makeMoveActions } from './moveActions';
import { makeMoveTaskOnBoard } from './moveTaskOnBoard';
import { makeUpdateActions } from './updateActions';

function makeFrameActions(env: ActionEnv) {
  const adding = makeAddActions(env);
  const updating = makeUpdateActions(env);
  const deleting = makeDeleteActions(env);
  const moving = makeMoveActions(env, updating.updateWithAnswer);
  const completeTask = makeCompleteTask(env);
  const moveTaskOnBoard = makeMoveTaskOnBoard(env);
  const matrices = makeMatrixActions(env);
  const tour = makeTourActions(env, { selectMatrix: matrices.selectMatrix });
  const saves = makeDialogSaves(env, {
    addOneTask: adding.addOneTask,
    updateWithAnswer: updating.updateWithAnswer,
  });
  const board = makeBoardCallbacks(env, {
    addOneTask: adding.addOneTask,
    updateTask: updating.updateTask,
  });
  return {
    addOneTask: adding.addOneTask,
    addTasks: adding.addTasks,
    addSortedTasks: adding.addSortedTasks,
    addExampleTasks: adding.addExampleTasks,
    updateTask: updating.updateTask,
    updateTaskQuietly: updating.updateTaskQuietly,
    completeTask,
    requestDeleteTask: deleting.requestDeleteTask,
    confirmDeleteTask: deleting.confirmDeleteTask,
    removeTask: deleting.removeTask,
    reopenTask: moving.reopenTask,
    moveTaskToQuadrant: moving.moveTaskToQuadrant,
    moveTaskToMatrix: moving.moveTaskToMatrix,
    moveTaskOnBoard,
    ...makeTrashAndCopyActions(env),
    ...makeFolderActions(env),
    ...matrices,
    ...tour,
    ...saves,
    undo: () => env.context().history.undo(),
    redo: () => env.context().history.redo(),
    ...board,
    onComplete: completeTask,
    onReopen: moving.reopenTask,
    onDelete: deleting.requestDeleteTask,
    onReorder: moveTaskOnBoard,
  };
}

export type FrameActions = ReturnType<typeof makeFrameActions>;

// Every task and matrix action of the frame. The functions keep their identity and always
// read the newest context handed in.
export function useFrameActions(context: FrameActionContext): FrameActions {
  const latest = useRef(context);
  latest.current = context;
  return useMemo(() => makeFrameActions({ context: () => latest.current }), []);
}
