import { keyboardMoveTarget, moveTask, nowIso, type MoveResult, type Task } from '@quillmark/core';
import type { ActionEnv } from './actionEnv';
import type { BoardMoveRequest, BoardMoveResult } from './frameActionContext';
import { hasFolder } from './runTaskChange';
import { clockOf, storeOps } from './taskStoreOps';

interface Destination {
  destinationQuadrant: unknown;
  destinationIndex: number;
}

function destinationOf(
  tasks: Task[],
  task: Task,
  request: BoardMoveRequest,
  matrixId: string,
): Destination | null {
  if (request.kind === 'pointer') {
    return {
      destinationQuadrant: request.destinationQuadrant,
      destinationIndex: request.destinationIndex,
    };
  }
  if (request.kind === 'keyboard') {
    return keyboardMoveTarget(tasks, task.id, request.direction, {
      matrixId,
      shiftKey: request.shiftKey,
    });
  }
  return null;
}

// A drag or Alt+arrow move on the board; the board announces it itself.
export function makeMoveTaskOnBoard(env: ActionEnv) {
  return async function moveTaskOnBoard(
    task: Task,
    request: BoardMoveRequest,
  ): Promise<BoardMoveResult> {
    const context = env.context();
    const matrixId = context.activeMatrixId;
    const clock = clockOf(context);
    let plan: MoveResult<Task> | null = null;
    const planOn = (tasks: Task[]): MoveResult<Task> | null => {
      const destination = destinationOf(tasks, task, request, matrixId);
      if (!destination) return null;
      return moveTask(tasks, {
        taskId: task.id,
        matrixId,
        ...destination,
        updatedAt: nowIso(clock),
      });
    };
    const movedIn = (tasks: Task[]): BoardMoveResult => {
      const moved = tasks.find((entry) => entry.id === task.id);
      return moved ? { applied: true, task: moved } : { applied: false };
    };

    if (!hasFolder(context)) {
      let after: Task[] = [];
      context.session.changeInMemory((tasks) => {
        plan = planOn(tasks);
        after = plan && !plan.noOp ? plan.tasks : tasks;
        return after;
      });
      const made = plan as MoveResult<Task> | null;
      return made && !made.noOp ? movedIn(after) : { applied: false };
    }

    const ops = storeOps(context);
    // The board shows the move at once; the saves of the renumbered tasks follow in the queue.
    const preview = (tasks: Task[]): Task[] => {
      const shown = planOn(tasks);
      return shown && !shown.noOp ? shown.tasks : tasks;
    };
    const result = await context.session.runStoreChange(
      async (tasks, prev, root) => {
        plan = planOn(tasks);
        if (!plan || plan.noOp) {
          return { tasks, errors: prev.errors, mutationApplied: false, noOp: true };
        }
        return ops.saveTasks(root, plan.changedTasks, prev);
      },
      { preview },
    );
    const made = plan as MoveResult<Task> | null;
    if (!made || made.noOp || result?.mutationApplied !== true) return { applied: false };
    return movedIn(result.tasks);
  };
}
