// The AI drafts of a merge become tasks in one batch, undone in one step.
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { mergeClassifications } from '../ai/mergeClassifications';
import { fakeFolder } from './testing/fakeFolder';
import { useTestFrame } from './testing/useTestFrame';

const NOW = new Date(2026, 11, 16, 10, 0, 0).getTime();
const CAPTURE = 'Call the dentist\nPay rent tomorrow 9am remind me\nWater the plants';

function drafts() {
  const items = [
    { title: 'Call dentist', quadrant: 2, confidence: 0.8, reason: 'health' },
    { title: 'Pay the rent', quadrant: 1, confidence: 0.9, reason: 'money' },
    { title: 'Water plants', quadrant: 4, confidence: 0.5, reason: 'chore' },
  ];
  return mergeClassifications(CAPTURE.split('\n'), items, {
    capture: CAPTURE,
    provider: 'gemini',
    model: 'gemini-3.5-flash',
    referenceDate: new Date(NOW),
  }).items;
}

describe.each([
  ['with a folder', true, 'Added 3 tasks.'],
  ['without a folder', false, 'Added 3 tasks, but they are not saved: no task folder is open.'],
])('adding AI drafts %s', (_name, withFolder, announced) => {
  it('adds every draft with its AI details in one step that one undo takes back', async () => {
    const folder = withFolder ? fakeFolder() : null;
    const { result } = renderHook(() =>
      useTestFrame({
        now: () => NOW,
        sessionStore: { ...folder?.sessionStore },
        context: { store: folder?.ops },
      }),
    );
    if (folder) await act(() => result.current.session.openVaultFolder({}));

    await act(async () => {
      await result.current.actions.addSortedTasks(drafts());
    });
    const tasks = result.current.state.tasks;
    expect(tasks.map((t) => [t.title, t.quadrant, t.source])).toEqual([
      ['Call dentist', 2, 'ai'],
      ['Pay the rent', 1, 'ai'],
      ['Water plants', 4, 'ai'],
    ]);
    expect(tasks[1]).toMatchObject({
      due: '2026-12-17',
      dueTime: '09:00',
      reminderEnabled: true,
      reminderAt: new Date(2026, 11, 17, 9, 0).toISOString(),
    });
    expect(tasks[1].ai).toMatchObject({
      classified: true,
      confidence: 0.9,
      reason: 'money',
      provider: 'gemini',
      model: 'gemini-3.5-flash',
      originalText: 'Pay rent tomorrow 9am remind me',
      userCorrected: false,
    });
    expect(result.current.announced).toEqual([announced]);
    // Reviewed drafts are told by the capture's status; the add itself says nothing more.
    await act(async () => {
      await result.current.actions.addSortedTasks(drafts().slice(0, 1), { reviewed: true });
    });
    expect(result.current.announced).toEqual([announced]);
    await act(() => result.current.actions.undo());

    await act(() => result.current.actions.undo());
    expect(result.current.state.tasks).toEqual([]);
    if (folder) expect(folder.list()).toEqual([]);
  });
});
