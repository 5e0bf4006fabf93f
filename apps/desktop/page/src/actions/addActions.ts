import { nextPosition, normalizeTask, parseQuadrant, textOf, type Task } from '@quillmark/core';
import type { StoreResult } from '../store/storeTypes';
import { examplesNotHeld, welcomeExampleInputs } from '../tour/welcomeExamples';
import type { ActionEnv } from './actionEnv';
import { quadrantText } from './actionTexts';
import { runTaskChange } from './runTaskChange';
import { taskFromInput, type NewTaskFields } from './taskFromInput';
import { clockOf, storeOps } from './taskStoreOps';
import type { SortedItem, TaskInput } from './taskInput';
import { wasApplied } from './wasApplied';

// Whole tasks for the fields, in order, each after the tasks before it.
function placedTasks(tasks: Task[], fields: NewTaskFields[], clock: () => number): Task[] {
  const placed: Task[] = [];
  for (const field of fields) {
    const position = nextPosition([...tasks, ...placed], field.quadrant, field.matrixId);
    placed.push(normalizeTask({ ...field, position }, clock));
  }
  return placed;
}

// Adding one task, several at once, the sorted items of the AI review, and the examples.
export function makeAddActions(env: ActionEnv) {
  const addOneTask = async (input: TaskInput): Promise<StoreResult | undefined> => {
    const context = env.context();
    const fields = taskFromInput(input, context.activeMatrixId);
    if (!fields) return undefined;
    const clock = clockOf(context);
    const ops = storeOps(context);
    const { result, withFolder } = await runTaskChange(context, {
      folder: (tasks, prev, root) => {
        const position = nextPosition(tasks, fields.quadrant, fields.matrixId);
        return ops.addTask(root, { ...fields, position }, clock, prev);
      },
      memory: (tasks) => [...tasks, ...placedTasks(tasks, [fields], clock)],
    });
    if (wasApplied(result, withFolder)) {
      const { t } = env.context();
      const quadrant = quadrantText(t, fields.quadrant, 'announce.theMatrix');
      const key = withFolder ? 'announce.added' : 'announce.addedNotSaved';
      env.context().announce(t(key, { title: fields.title, quadrant }));
    }
    return result;
  };

  // `announce` false: the caller tells the person itself (the AI capture's status after a review).
  const addTasks = async (
    inputs: TaskInput[],
    { announce: say = true }: { announce?: boolean } = {},
  ): Promise<StoreResult | undefined> => {
    const context = env.context();
    const fields = inputs
      .map((input) => taskFromInput(input, context.activeMatrixId))
      .filter((field): field is NewTaskFields => field !== null);
    if (fields.length === 0) return undefined;
    const clock = clockOf(context);
    const ops = storeOps(context);
    const { result, withFolder } = await runTaskChange(context, {
      folder: (tasks, prev, root) => ops.saveTasks(root, placedTasks(tasks, fields, clock), prev),
      memory: (tasks) => [...tasks, ...placedTasks(tasks, fields, clock)],
    });
    if (say && wasApplied(result, withFolder)) {
      const { t, announce } = env.context();
      const key = withFolder ? 'announce.addedCount' : 'announce.addedCountNotSaved';
      announce(t(key, { count: fields.length }));
    }
    return result;
  };

  const addSortedTasks = (
    items: SortedItem[],
    { reviewed = false }: { reviewed?: boolean } = {},
  ): Promise<StoreResult | undefined> => {
    const inputs: TaskInput[] = items
      .filter((item) => textOf(item.title).trim() !== '')
      .map((item) => {
        const due = textOf(item.due);
        return {
          title: item.title,
          quadrant: item.quadrant,
          due,
          dueTime: due !== '' ? item.dueTime : '',
          reminderEnabled: item.reminderEnabled,
          reminderAt: item.reminderAt,
          source: 'ai',
          classification: { ...item, originalText: item.originalText ?? item.sourceText },
        };
      });
    return addTasks(inputs, { announce: !reviewed });
  };

  // The tour's examples (today's, unless given); answers how many are in the matrix. A tour
  // shown again (a browser page reloaded before it ended) finds them there and adds none twice.
  const addExampleTasks = async (given?: TaskInput[]): Promise<number> => {
    const context = env.context();
    const examples = given ?? welcomeExampleInputs(new Date(clockOf(context)()), context.t);
    const missing = examplesNotHeld(
      examples.map((input) => ({
        ...input,
        title: textOf(input.title).trim(),
        quadrant: parseQuadrant(input.quadrant),
      })),
      context.session.getState().tasks,
      context.activeMatrixId,
    );
    if (missing.length === 0) return examples.length;
    const result = await addTasks(missing);
    return wasApplied(result, context.session.getState().root !== null) && result
      ? examples.length
      : 0;
  };

  return { addOneTask, addTasks, addSortedTasks, addExampleTasks };
}
