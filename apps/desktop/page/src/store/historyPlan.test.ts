import { normalizeTask, type Task } from '@quillmark/core';
import { canonicalTaskPath } from '@quillmark/markdown-store';
import { describe, expect, it } from 'vitest';
import {
  planHistoryApply,
  rebaseChanges,
  sameFileContent,
  UNEXPECTED_FILE_HASH,
} from './historyPlan';

function stored(title: string, hash?: string, id = 'task-1'): Task {
  const task = normalizeTask({
    id,
    title,
    createdAt: '2025-01-05T10:00:00.000Z',
    updatedAt: '2025-01-05T10:00:00.000Z',
  });
  return { ...task, path: canonicalTaskPath(task, new Date()), contentHash: hash };
}

describe('planHistoryApply', () => {
  it('removes a task that must not exist, and skips one already gone', () => {
    const live = stored('A', 'h-live');
    const plan = planHistoryApply([live], [{ id: live.id, before: null, after: live }], 'undo');
    expect(plan.removals).toEqual([live]);
    expect(
      planHistoryApply([], [{ id: live.id, before: null, after: live }], 'undo').removals,
    ).toEqual([]);
  });

  it('writes a deleted task back with no expected hash', () => {
    const before = stored('A', 'h-before');
    const plan = planHistoryApply([], [{ id: before.id, before, after: null }], 'undo');
    expect(plan.writes).toEqual([{ task: before, previousTask: null, expectedContentHash: '' }]);
  });

  it('expects the hash the file had after the edit, else the unexpected-file mark', () => {
    const before = stored('A', 'h-before');
    const after = stored('B', 'h-after');
    const live = stored('B', 'h-after');
    const undo = planHistoryApply([live], [{ id: before.id, before, after }], 'undo');
    expect(undo.writes).toEqual([
      { task: before, previousTask: live, expectedContentHash: 'h-after' },
    ]);

    const { contentHash: _h, ...unhashed } = after;
    const blind = planHistoryApply(
      [live],
      [{ id: before.id, before, after: unhashed as Task }],
      'undo',
    );
    expect(blind.writes[0].expectedContentHash).toBe(UNEXPECTED_FILE_HASH);
  });

  it('writes nothing for a target identical to the file on disk', () => {
    const live = stored('Same', 'h');
    const target = { ...stored('Same', 'other-hash') };
    const plan = planHistoryApply([live], [{ id: live.id, before: live, after: target }], 'redo');
    expect(plan.writes).toEqual([]);
    expect(plan.unchanged).toEqual([target]);
  });
});

describe('sameFileContent', () => {
  it('needs the live task at the canonical path with the same text', () => {
    const live = stored('Same', 'h');
    expect(sameFileContent(stored('Same'), live)).toBe(true);
    expect(sameFileContent(stored('Other'), live)).toBe(false);
    expect(sameFileContent(stored('Same'), { ...live, path: 'Tasks/active/elsewhere.md' })).toBe(
      false,
    );
    expect(sameFileContent(stored('Same'), { ...live, path: '' })).toBe(false);
    expect(sameFileContent(stored('Same'), null)).toBe(false);
  });
});

describe('rebaseChanges', () => {
  it('replaces the applied side by the task read again, keeping empty sides', () => {
    const old = stored('A', 'h1');
    const fresh = stored('A', 'h2');
    const gone = stored('Gone', 'h3', 'task-2');
    const changes = [
      { id: old.id, before: old, after: null },
      { id: gone.id, before: null, after: gone },
    ];
    expect(rebaseChanges(changes, 'undo', [fresh])).toEqual([
      { id: old.id, before: fresh, after: null },
      { id: gone.id, before: null, after: gone },
    ]);
  });
});
