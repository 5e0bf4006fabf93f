import { addDaysToDate, localDate, normalizeTask, type Task } from '@quillmark/core';
import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeFolder, type FakeFolder } from './testing/fakeFolder';
import { useTestFrame, type TestFrameOptions } from './testing/useTestFrame';
import { welcomeExampleInputs } from '../tour/welcomeExamples';

const NOW = new Date(2025, 2, 10, 9, 0, 0).getTime();
const TODAY = localDate(NOW);

const task = (id: string, extra: Partial<Task> = {}): Task =>
  normalizeTask({ id, title: `Task ${id}`, createdAt: 'c', updatedAt: 'u', ...extra });

async function frame(folder: FakeFolder | null, options: TestFrameOptions = {}) {
  const hook = renderHook(() =>
    useTestFrame({
      now: () => NOW,
      ...options,
      sessionStore: { ...folder?.sessionStore, ...options.sessionStore },
      context: { store: folder?.ops, ...options.context },
    }),
  );
  if (folder) await act(() => hook.result.current.session.openVaultFolder({}));
  return hook;
}

afterEach(() => {
  vi.useRealTimers();
});

// Without a folder an add says that it is not saved.
describe.each([
  ['with a folder', true, 'Added 3 tasks.', 'Added “Call Sam” to Delegate.'],
  [
    'without a folder',
    false,
    'Added 3 tasks, but they are not saved: no task folder is open.',
    'Added “Call Sam” to Delegate, but it is not saved: no task folder is open.',
  ],
])('adding %s', (_name, withFolder, addedThree, addedOne) => {
  it('a title of only blanks adds and announces nothing', async () => {
    const folder = withFolder ? fakeFolder() : null;
    const { result } = await frame(folder);
    let answer: unknown = 'unset';
    await act(async () => {
      answer = await result.current.actions.addOneTask({ title: '   ', text: ' ' });
    });
    expect(answer).toBeUndefined();
    expect(result.current.state.tasks).toEqual([]);
    expect(result.current.announced).toEqual([]);
  });

  it('three sorted items in an empty quadrant take positions 0, 1, 2 and one announcement', async () => {
    const folder = withFolder ? fakeFolder([task('other', { quadrant: 2, position: 7 })]) : null;
    const { result } = await frame(folder);
    await act(async () => {
      await result.current.actions.addSortedTasks([
        { title: 'First', quadrant: 1, confidence: 0.9, reason: 'urgent', provider: 'gemini' },
        { title: '', quadrant: 1 },
        { title: 'Second', quadrant: 1, due: '2025-03-11', dueTime: '10:00' },
        { title: 'Third', quadrant: 1, dueTime: '11:00', sourceText: 'third thing' },
      ]);
    });
    const added = result.current.state.tasks.filter((t) => t.quadrant === 1);
    expect(added.map((t) => [t.title, t.position])).toEqual([
      ['First', 0],
      ['Second', 1],
      ['Third', 2],
    ]);
    expect(added[0].ai).toMatchObject({ classified: true, confidence: 0.9, provider: 'gemini' });
    expect(added[0].source).toBe('ai');
    expect(added[1].dueTime).toBe('10:00');
    expect(added[2].dueTime).toBe('');
    expect(added[2].ai.originalText).toBe('third thing');
    expect(result.current.announced).toEqual([addedThree]);
  });

  it('one task goes to the end of its quadrant and is announced with the quadrant', async () => {
    const folder = withFolder ? fakeFolder([task('a', { quadrant: 3, position: 4 })]) : null;
    const { result } = await frame(folder);
    if (!folder)
      act(() =>
        result.current.session.changeInMemory(() => [task('a', { quadrant: 3, position: 4 })]),
      );
    await act(async () => {
      await result.current.actions.addOneTask({
        title: ' Call Sam ',
        quadrant: '3',
        due: '2025-02-30',
      });
    });
    const added = result.current.state.tasks.find((t) => t.title === 'Call Sam')!;
    expect(added).toMatchObject({ quadrant: 3, position: 5, due: '', matrixId: 'general' });
    expect(result.current.announced).toEqual([addedOne]);
  });
});

describe('the tour examples', () => {
  it('adds the four examples of today, one per quadrant, and answers 4', async () => {
    const { result } = await frame(fakeFolder());
    let count = 0;
    await act(async () => {
      count = await result.current.actions.addExampleTasks();
    });
    expect(count).toBe(4);
    const tasks = result.current.state.tasks;
    expect(tasks.map((t) => [t.quadrant, t.position, t.source])).toEqual([
      [1, 0, 'manual'],
      [2, 0, 'manual'],
      [3, 0, 'manual'],
      [4, 0, 'manual'],
    ]);
    expect(tasks[0].due).toBe(addDaysToDate(TODAY, 1));
    expect(tasks[2].due).toBe(TODAY);
    expect(result.current.announced).toEqual(['Added 4 tasks.']);
  });

  it('adds only the examples the folder does not hold yet (a tour shown again)', async () => {
    const held = welcomeExampleInputs(new Date(NOW)).slice(0, 3);
    const folder = fakeFolder(
      held.map((input, at) =>
        task(`ex${at}`, { title: input.title, quadrant: input.quadrant, source: 'manual' }),
      ),
    );
    const { result } = await frame(folder);
    let count = 0;
    await act(async () => {
      count = await result.current.actions.addExampleTasks();
    });
    expect(count).toBe(4);
    expect(result.current.state.tasks.map((t) => t.title)).toEqual([
      'Pay rent',
      'Book my annual checkup',
      'Pick up the dry cleaning',
      "Reorganize my phone's home screen",
    ]);
    await act(async () => {
      count = await result.current.actions.addExampleTasks();
    });
    expect(count).toBe(4);
    expect(result.current.state.tasks).toHaveLength(4);
    expect(result.current.announced).toEqual(['Added 1 task.']);
  });

  it('answers 0 when the folder write failed', async () => {
    const folder = fakeFolder();
    folder.failNextWrite('disk full');
    const { result } = await frame(folder);
    let count = -1;
    await act(async () => {
      count = await result.current.actions.addExampleTasks().catch(() => 0);
    });
    expect(count).toBe(0);
  });
});

describe('undo without a folder', () => {
  it('undo of a creation removes the task; redo appends it again', async () => {
    const { result } = await frame(null);
    act(() => result.current.session.changeInMemory(() => [task('a')], { recordHistory: false }));
    await act(() => result.current.actions.addOneTask({ title: 'New', quadrant: 1 }));
    await act(() =>
      result.current.actions.updateTask(result.current.state.tasks[0], { notes: 'x' }),
    );
    expect(result.current.state.tasks.map((t) => t.title)).toEqual(['Task a', 'New']);
    await act(async () => {
      await result.current.actions.undo();
      await result.current.actions.undo();
    });
    expect(result.current.state.tasks.map((t) => t.title)).toEqual(['Task a']);
    await act(() => result.current.actions.redo());
    expect(result.current.state.tasks.map((t) => t.title)).toEqual(['Task a', 'New']);
    expect(result.current.announced.slice(-1)).toEqual(['redo 1']);
  });
});

describe('undo with a folder', () => {
  it('a failed apply keeps the step and shows the text', async () => {
    const folder = fakeFolder([task('a')]);
    const { result } = await frame(folder, {
      sessionStore: {
        ...folder.sessionStore,
        applyHistory: async () => {
          throw new Error('');
        },
      },
    });
    await act(() =>
      result.current.actions.updateTask(result.current.state.tasks[0], { notes: 'n' }),
    );
    await act(() => result.current.actions.undo());
    expect(result.current.state.errors).toEqual(['Could not undo the last change.']);
    expect(result.current.history.canUndo).toBe(true);
  });
});

describe('completing', () => {
  it('a daily task due today rolls to tomorrow with a 6.5 s toast and an announcement', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const folder = fakeFolder([
      task('d', {
        title: 'Water plants',
        due: TODAY,
        recurrence: { frequency: 'daily', interval: 1 },
      }),
    ]);
    const { result } = await frame(folder);
    await act(() => result.current.actions.completeTask(result.current.state.tasks[0]));
    const tomorrow = addDaysToDate(TODAY, 1);
    expect(result.current.state.tasks[0]).toMatchObject({
      status: 'active',
      completed: false,
      due: tomorrow,
    });
    expect(result.current.toast).toEqual({ nextDue: tomorrow });
    expect(result.current.announced).toEqual(['Completed “Water plants”.']);
    act(() => void vi.advanceTimersByTime(6499));
    expect(result.current.toast).not.toBeNull();
    act(() => void vi.advanceTimersByTime(1));
    expect(result.current.toast).toBeNull();
  });

  it('a task without a repeat is completed and shows no toast', async () => {
    const { result } = await frame(fakeFolder([task('a')]));
    await act(() => result.current.actions.completeTask(result.current.state.tasks[0]));
    expect(result.current.state.tasks[0]).toMatchObject({ status: 'completed', completed: true });
    expect(result.current.state.tasks[0].completedAt).toBe(new Date(NOW).toISOString());
    expect(result.current.toast).toBeNull();
  });
});

describe('deleting', () => {
  it('asks first; "don\'t ask again" switches the setting off so the next delete is at once', async () => {
    const { result } = await frame(fakeFolder([task('a'), task('b')]));
    const [a, b] = result.current.state.tasks;
    act(() => result.current.actions.requestDeleteTask(a));
    expect(result.current.dialog).toEqual({ type: 'deleteTask', task: a });
    expect(result.current.state.tasks).toHaveLength(2);
    await act(() => result.current.actions.confirmDeleteTask(a, true));
    expect(result.current.settings.confirmBeforeDelete).toBe(false);
    expect(result.current.dialog).toBeNull();
    expect(result.current.announced).toEqual(['Deleted “Task a”. Ctrl+Z brings it back.']);
    await act(async () => {
      result.current.actions.requestDeleteTask(b);
    });
    expect(result.current.dialog).toBeNull();
    expect(result.current.state.tasks).toEqual([]);
  });

  it('a failed delete from the dialog keeps it open and reports the error', async () => {
    const folder = fakeFolder([task('a')]);
    const { result } = await frame(folder, {
      context: {
        store: {
          ...folder.ops,
          deleteTask: async () => {
            throw new Error('The file is locked.');
          },
        },
      },
    });
    const a = result.current.state.tasks[0];
    act(() => result.current.actions.requestDeleteTask(a));
    await act(async () => {
      await expect(result.current.actions.confirmDeleteTask(a)).rejects.toThrow('locked');
    });
    expect(result.current.dialog).toEqual({ type: 'deleteTask', task: a });
    expect(result.current.state.errors).toEqual(['The file is locked.']);
    expect(result.current.settings.confirmBeforeDelete).toBe(true);
  });
});

describe('moving and reopening', () => {
  it('a move to the own quadrant or matrix does nothing and announces nothing', async () => {
    const folder = fakeFolder([task('a', { quadrant: 2 })]);
    const { result } = await frame(folder);
    const a = result.current.state.tasks[0];
    await act(async () => {
      await result.current.actions.moveTaskToQuadrant(a, 2);
      await result.current.actions.moveTaskToMatrix(a, 'General');
    });
    expect(result.current.state.tasks[0]).toBe(a);
    expect(result.current.announced).toEqual([]);
    expect(result.current.history.canUndo).toBe(false);
  });

  it('moves to the end of another quadrant, another matrix, and reopens at the end', async () => {
    const folder = fakeFolder([
      task('a', { quadrant: 2 }),
      task('b', { quadrant: 4, position: 3 }),
      task('c', { quadrant: 4, status: 'completed', completed: true }),
    ]);
    const { result } = await frame(folder);
    const find = (id: string) => result.current.state.tasks.find((t) => t.id === id)!;
    await act(() => result.current.actions.moveTaskToQuadrant(find('a'), 4));
    expect(find('a')).toMatchObject({ quadrant: 4, position: 4 });
    await act(() => result.current.actions.reopenTask(find('c')));
    expect(find('c')).toMatchObject({ status: 'active', completed: false, position: 5 });
    await act(() => result.current.actions.moveTaskToMatrix(find('b'), 'Side Project'));
    expect(find('b')).toMatchObject({ matrixId: 'side-project', position: 0 });
    expect(result.current.announced).toEqual([
      'Moved “Task a” to Eliminate.',
      'Marked “Task c” as not done.',
      'Moved “Task b” to the Side Project matrix.',
    ]);
  });

  it('a board move saves the changed tasks; a move that changes nothing is not applied', async () => {
    const folder = fakeFolder([
      task('a', { quadrant: 1, position: 0 }),
      task('b', { quadrant: 1, position: 1 }),
    ]);
    const { result } = await frame(folder);
    const [a] = result.current.state.tasks;
    let answer: unknown;
    await act(async () => {
      answer = await result.current.actions.moveTaskOnBoard(a, {
        kind: 'keyboard',
        direction: 'down',
        shiftKey: false,
      });
    });
    expect(answer).toMatchObject({ applied: true, task: { id: 'a', position: 1 } });
    await act(async () => {
      answer = await result.current.actions.onReorder(a, {
        kind: 'keyboard',
        direction: 'down',
        shiftKey: false,
      });
    });
    expect(answer).toEqual({ applied: false });
    await act(async () => {
      answer = await result.current.actions.onReorder(a, {
        kind: 'pointer',
        destinationQuadrant: 2,
        destinationIndex: 0,
      });
    });
    expect(answer).toMatchObject({ applied: true, task: { id: 'a', quadrant: 2, position: 0 } });
    expect(folder.files.get('b')).toMatchObject({ quadrant: 1, position: 0 });
  });
});
