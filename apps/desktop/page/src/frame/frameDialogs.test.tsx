import type { Task } from '@quillmark/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DialogHost } from '../dialogs/DialogHost';
import type { DialogRequest } from '../shared/dialogRequest';
import { frameDialogs, type FrameDialogContext } from './frameDialogs';
import type { FrameActions } from '../actions';

afterEach(cleanup);

const TASK = {
  id: 't1',
  title: 'Pay rent',
  tags: ['home'],
  priority: 'normal',
  due: '',
  dueTime: '',
  reminderEnabled: false,
  reminderAt: '',
  scheduledStart: '',
  snoozedUntil: '',
  lastNotifiedAt: '',
  recurrence: null,
} as unknown as Task;

function context(actions: Partial<FrameActions> = {}): FrameDialogContext {
  return {
    root: null,
    tasks: [],
    profiles: [],
    close: vi.fn(),
    actions: actions as FrameActions,
  } as unknown as FrameDialogContext;
}

function show(dialog: DialogRequest, ctx: FrameDialogContext) {
  render(<DialogHost dialog={dialog} renderers={frameDialogs(ctx)} onClose={ctx.close} />);
}

describe('frameDialogs', () => {
  it('has a component for every task dialog', () => {
    expect(Object.keys(frameDialogs(context())).sort()).toEqual([
      'addMatrix',
      'addTask',
      'conflicts',
      'deleteTask',
      'quickCapture',
      'schedule',
      'tagsPriority',
      'trash',
    ]);
  });

  it('hands each dialog the task of its request', async () => {
    const confirmDeleteTask = vi.fn(async () => undefined);
    const saveTagsAndPriority = vi.fn(async () => undefined);
    const deleteRequest = { type: 'deleteTask' as const, task: TASK };
    show(deleteRequest, context({ confirmDeleteTask }));
    expect(screen.getByText('Pay rent')).toBeTruthy();
    expect(screen.getByText('Ctrl+Z brings it back.')).toBeTruthy();
    fireEvent.click(screen.getByRole('checkbox'));
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'Delete' })));
    // The request goes along, so a late answer closes only its own dialog.
    expect(confirmDeleteTask).toHaveBeenCalledWith(TASK, true, deleteRequest);
    cleanup();

    const tagsRequest = { type: 'tagsPriority' as const, task: TASK };
    show(tagsRequest, context({ saveTagsAndPriority }));
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'Save' })));
    expect(saveTagsAndPriority).toHaveBeenCalledWith(
      TASK,
      { priority: 'normal', tags: ['home'] },
      tagsRequest,
    );
  });

  it('opens Add Task on the requested quadrant', () => {
    show({ type: 'addTask', quadrant: 3 }, context({ saveNewTask: vi.fn() }));
    expect(
      screen.getByRole('dialog', { name: 'Add Task to Q3: Urgent & Not Important' }),
    ).toBeTruthy();
  });
});
