import { normalizeTask, type Task } from '@quillmark/core';
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { fakeFolder } from './testing/fakeFolder';
import { useTestFrame } from './testing/useTestFrame';

const task = (id: string, extra: Partial<Task> = {}): Task =>
  normalizeTask({ id, title: id, createdAt: 'c', updatedAt: 'u', ...extra });

const PROFILES = [
  { id: 'general', name: 'General', template: 'general', createdAt: '' },
  { id: 'work', name: 'Work', template: 'work', createdAt: '' },
  { id: 'garden', name: 'Garden', template: 'custom', createdAt: '' },
];

async function frame(tasks: Task[], settings: Record<string, unknown> = {}) {
  const folder = fakeFolder(tasks);
  const writeMatrices = vi.fn(async () => undefined);
  let stored: unknown = PROFILES;
  const hook = renderHook(() =>
    useTestFrame({
      settings: { matrixProfiles: PROFILES, ...settings },
      sessionStore: {
        ...folder.sessionStore,
        readMatrices: async () => ({ matrices: stored as never, unreadable: false }),
        writeMatrices: async (_root, profiles) => {
          stored = profiles;
          return writeMatrices();
        },
      },
      context: { store: folder.ops },
    }),
  );
  await act(() => hook.result.current.session.openVaultFolder({}));
  await act(() => hook.result.current.session.settled());
  return { hook, folder, stored: () => stored as typeof PROFILES };
}

describe('matrix spaces', () => {
  it('removing "general" or onto itself is refused and changes nothing', async () => {
    const { hook } = await frame([task('a', { matrixId: 'garden' })]);
    let answers: boolean[] = [];
    await act(async () => {
      answers = [
        await hook.result.current.actions.removeMatrix('general'),
        await hook.result.current.actions.removeMatrix('garden', 'Garden'),
      ];
    });
    expect(answers).toEqual([false, false]);
    expect(hook.result.current.settings.matrixProfiles.map((p) => p.id)).toEqual([
      'general',
      'work',
      'garden',
    ]);
  });

  it('removing the active custom matrix moves open tasks to the ends of general', async () => {
    const { hook, stored } = await frame(
      [
        task('g1', { quadrant: 1, position: 0 }),
        task('g2', { quadrant: 2, position: 4 }),
        task('x1', { matrixId: 'garden', quadrant: 1, position: 0 }),
        task('x2', { matrixId: 'garden', quadrant: 1, position: 1 }),
        task('x3', {
          matrixId: 'garden',
          quadrant: 2,
          position: 9,
          status: 'completed',
          completed: true,
        }),
      ],
      { activeMatrixId: 'garden' },
    );
    expect(hook.result.current.context.activeMatrixId).toBe('garden');
    let answer = false;
    await act(async () => {
      answer = await hook.result.current.actions.removeMatrix('garden');
    });
    await act(() => hook.result.current.session.settled());
    expect(answer).toBe(true);
    const byId = new Map(hook.result.current.state.tasks.map((t) => [t.id, t]));
    expect(
      ['x1', 'x2', 'x3'].map((id) => [byId.get(id)!.matrixId, byId.get(id)!.position]),
    ).toEqual([
      ['general', 1],
      ['general', 2],
      ['general', 9],
    ]);
    expect(hook.result.current.settings.activeMatrixId).toBe('general');
    expect(hook.result.current.settings.matrixProfiles.map((p) => p.id)).toEqual([
      'general',
      'work',
    ]);
    expect(stored().map((p) => p.id)).toEqual(['general', 'work']);
  });

  it('removing a matrix keeps the positions of completed tasks only, not of archived ones', async () => {
    const { hook } = await frame([
      task('g1', { quadrant: 3, position: 0 }),
      task('done', { matrixId: 'garden', quadrant: 3, position: 7, completed: true }),
      task('kept', { matrixId: 'garden', quadrant: 3, position: 8, status: 'archived' }),
      task('open', { matrixId: 'garden', quadrant: 3, position: 5 }),
    ]);
    await act(async () => {
      await hook.result.current.actions.removeMatrix('garden');
    });
    await act(() => hook.result.current.session.settled());
    const byId = new Map(hook.result.current.state.tasks.map((t) => [t.id, t]));
    expect(
      ['done', 'kept', 'open'].map((id) => [byId.get(id)!.matrixId, byId.get(id)!.position]),
    ).toEqual([
      ['general', 7],
      ['general', 1],
      ['general', 1],
    ]);
    expect(byId.get('kept')!.updatedAt).not.toBe('u');
  });

  it('a failed move of the tasks answers false and keeps the matrix', async () => {
    const { hook, folder } = await frame([task('x1', { matrixId: 'garden' })]);
    folder.failNextWrite('disk full');
    let answer = true;
    await act(async () => {
      answer = await hook.result.current.actions.removeMatrix('garden');
    });
    expect(answer).toBe(false);
    expect(hook.result.current.settings.matrixProfiles.map((p) => p.id)).toContain('garden');
    expect(hook.result.current.state.errors).toEqual(['disk full']);
  });

  it('"Work" with the template work gives work-2, becomes active and reaches the folder', async () => {
    const { hook, stored } = await frame([]);
    act(() => void hook.result.current.actions.createMatrix({ name: ' Work ', template: 'work' }));
    await act(() => hook.result.current.session.settled());
    expect(hook.result.current.settings.activeMatrixId).toBe('work-2');
    expect(hook.result.current.settings.matrixProfiles.at(-1)).toMatchObject({
      id: 'work-2',
      name: 'Work',
      template: 'work',
    });
    expect(stored().map((p) => p.id)).toEqual(['general', 'work', 'garden', 'work-2']);
    expect(hook.result.current.actions.createMatrix({ name: '  ' })).toBeNull();
  });

  it('renames in the settings and in the folder list, and selects a shown matrix', async () => {
    const { hook, stored } = await frame([]);
    act(() => hook.result.current.actions.renameMatrix('garden', 'Allotment'));
    await act(() => hook.result.current.session.settled());
    expect(hook.result.current.settings.matrixProfiles.find((p) => p.id === 'garden')?.name).toBe(
      'Allotment',
    );
    expect(stored().find((p) => p.id === 'garden')?.name).toBe('Allotment');
    act(() => hook.result.current.actions.selectMatrix('Garden'));
    expect(hook.result.current.settings.activeMatrixId).toBe('garden');
    act(() => hook.result.current.actions.selectMatrix('nowhere'));
    expect(hook.result.current.settings.activeMatrixId).toBe('garden');
  });
});
