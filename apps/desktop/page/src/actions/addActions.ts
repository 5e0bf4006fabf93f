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

  // Adds the inputs as one change. After a change that did not apply (a save failed part-way)
  // `notAdded` holds the inputs whose tasks the folder does not hold: adding just those again
  // adds nothing twice.
  const addMany = async (
    inputs: TaskInput[],
    say: boolean,
  ): Promise<{ result: StoreResult | undefined; notAdded: TaskInput[] }> => {
    const context = env.context();
    const entries = inputs.flatMap((input) => {
      const field = taskFromInput(input, context.activeMatrixId);
      return field ? [{ input, field }] : [];
    });
    if (entries.length === 0) return { result: undefined, notAdded: [] };
    const fields = entries.map((entry) => entry.field);
    const clock = clockOf(context);
    const ops = storeOps(context);
    let placed: Task[] = [];
    const { result, withFolder } = await runTaskChange(context, {
      folder: (tasks, prev, root) => {
        placed = placedTasks(tasks, fields, clock);
        return ops.saveTasks(root, placed, prev);
      },
      memory: (tasks) => [...tasks, ...placedTasks(tasks, fields, clock)],
    });
    if (say && wasApplied(result, withFolder)) {
      const { t, announce } = env.context();
      const key = withFolder ? 'announce.addedCount' : 'announce.addedCountNotSaved';
      announce(t(key, { count: fields.length }));
    }
    if (!result || wasApplied(result, withFolder)) return { result, notAdded: [] };
    const held = new Set(result.tasks.map((task) => task.id));
    const notAdded = entries.filter((_, at) => !held.has(placed[at]?.id));
    return { result, notAdded: notAdded.map((entry) => entry.input) };
  };

  // `announce` false: the caller tells the person itself (the AI capture's status after a review).
  const addTasks = async (
    inputs: TaskInput[],
    { announce: say = true }: { announce?: boolean } = {},
  ): Promise<StoreResult | undefined> => (await addMany(inputs, say)).result;

  // The sorted items as tasks; `notAdded` as for addMany, as the items given.
  const addSortedTasks = async <T extends SortedItem>(
    items: T[],
    { reviewed = false }: { reviewed?: boolean } = {},
  ): Promise<{ result: StoreResult | undefined; notAdded: T[] }> => {
    const sources = new Map<TaskInput, T>();
    for (const item of items) {
      if (textOf(item.title).trim() === '') continue;
      const due = textOf(item.due);
      const input: TaskInput = {
        title: item.title,
        quadrant: item.quadrant,
        due,
        dueTime: due !== '' ? item.dueTime : '',
        reminderEnabled: item.reminderEnabled,
        reminderAt: item.reminderAt,
        source: 'ai',
        classification: { ...item, originalText: item.originalText ?? item.sourceText },
      };
      sources.set(input, item);
    }
    const { result, notAdded } = await addMany([...sources.keys()], !reviewed);
    return { result, notAdded: notAdded.map((input) => sources.get(input)!) };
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
