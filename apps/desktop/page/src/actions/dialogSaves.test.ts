import type { Task } from '@quillmark/core';
import { describe, expect, it, vi } from 'vitest';
import type { StoreResult } from '../store/storeTypes';
import type { ActionEnv } from './actionEnv';
import { makeDialogSaves } from './dialogSaves';
import type { FrameActionContext } from './frameActionContext';

const TASK = { id: 't1', title: 'Pay rent' } as Task;
const RESULT: StoreResult = { tasks: [], errors: [], mutationApplied: true };

// Saves whose store answer the test hands in when it likes.
function slowSaves() {
  let answer: () => void = () => {};
  const waitForAnswer = () => new Promise<void>((resolve) => (answer = resolve));
  const context = {
    closeDialog: vi.fn(),
    closeDialogOf: vi.fn(),
    t: (key: string) => key,
    announce: vi.fn(),
  } as unknown as FrameActionContext;
  const env: ActionEnv = { context: () => context };
  const saves = makeDialogSaves(env, {
    addOneTask: async () => {
      await waitForAnswer();
      return RESULT;
    },
    updateWithAnswer: async () => {
      await waitForAnswer();
      return { result: RESULT, withFolder: true };
    },
  });
  return { saves, context, answer: () => answer() };
}

describe('dialog saves', () => {
  it.each([
    [
      'Quick Add',
      (s: ReturnType<typeof makeDialogSaves>, asking: object) =>
        s.saveNewTask({ title: 'Milk' }, asking),
    ],
    [
      'Date & Reminder',
      (s: ReturnType<typeof makeDialogSaves>, asking: object) =>
        s.saveSchedule(TASK, { due: '' }, asking),
    ],
    [
      'Tags & priority',
      (s: ReturnType<typeof makeDialogSaves>, asking: object) =>
        s.saveTagsAndPriority(TASK, { tags: [] }, asking),
    ],
  ])('%s closes only the dialog that asked when its save ends', async (_name, save) => {
    const { saves, context, answer } = slowSaves();
    const asking = { type: 'quickCapture' };
    const saving = save(saves, asking);
    // Meanwhile the user closes the dialog and opens another one.
    answer();
    await saving;
    expect(context.closeDialogOf).toHaveBeenCalledWith(asking);
    expect(context.closeDialog).not.toHaveBeenCalled();
  });

  it('closes the shown dialog when no request is named', async () => {
    const { saves, context, answer } = slowSaves();
    const saving = saves.saveNewTask({ title: 'Milk' });
    answer();
    await saving;
    expect(context.closeDialog).toHaveBeenCalledTimes(1);
  });
});
