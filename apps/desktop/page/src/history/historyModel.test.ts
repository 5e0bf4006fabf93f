import { normalizeTask, type Task } from '@quillmark/core';
import { describe, expect, it } from 'vitest';
import { applyChangesInMemory } from './applyChangesInMemory';
import { diffTaskLists } from './diffTaskLists';
import { rebaseStacks, recordInto } from './historyStacks';
import type { HistoryStacks, TaskChange } from './historyTypes';
import { mergeTaskChanges } from './mergeTaskChanges';

const task = (id: string, extra: Partial<Task> = {}): Task => ({
  ...normalizeTask({ id, title: id, createdAt: 'c', updatedAt: 'u' }),
  ...extra,
});
const change = (id: string, before: Task | null, after: Task | null): TaskChange => ({
  id,
  before,
  after,
});
const EMPTY: HistoryStacks = { undo: [], redo: [] };

describe('diffTaskLists', () => {
  it('finds added, removed and edited tasks, before ids first, as independent copies', () => {
    const a = task('a');
    const b = task('b');
    const changes = diffTaskLists([a, b], [{ ...b, notes: 'x' }, task('c')]);
    expect(changes.map((c) => [c.id, c.before?.id ?? null, c.after?.id ?? null])).toEqual([
      ['a', 'a', null],
      ['b', 'b', 'b'],
      ['c', null, 'c'],
    ]);
    a.title = 'changed later';
    a.tags.push('later');
    a.ai.reason = 'later';
    expect(changes[0].before).toMatchObject({ title: 'a', tags: [], ai: { reason: '' } });
  });

  it('compares hashes when both carry one, else the JSON without time and hash', () => {
    const a = task('a', { contentHash: 'h1', mtimeMs: 1 });
    expect(diffTaskLists([a], [{ ...a, notes: 'x' }])).toHaveLength(0);
    expect(diffTaskLists([a], [{ ...a, contentHash: 'h2' }])).toHaveLength(1);
    const b = task('b', { mtimeMs: 1 });
    expect(diffTaskLists([b], [{ ...b, mtimeMs: 2, contentHash: 'new' }])).toHaveLength(0);
  });

  it('looks only at the given ids, without duplicates', () => {
    const changes = diffTaskLists([task('a'), task('b')], [], ['b', 'b', 'zz']);
    expect(changes.map((c) => c.id)).toEqual(['b']);
  });
});

describe('mergeTaskChanges', () => {
  it('keeps the first before, takes the newest after, appends new ids', () => {
    const merged = mergeTaskChanges(
      [change('a', task('a', { notes: '0' }), task('a', { notes: '1' }))],
      [
        change('b', null, task('b')),
        change('a', task('a', { notes: '1' }), task('a', { notes: '2' })),
      ],
    );
    expect(merged.map((c) => [c.id, c.before?.notes ?? null, c.after?.notes ?? null])).toEqual([
      ['a', '0', '2'],
      ['b', null, ''],
    ]);
  });
});

describe('recordInto', () => {
  const notes = (n: number) => [
    change('a', task('a', { notes: `${n}` }), task('a', { notes: `${n + 1}` })),
  ];

  it('merges edits of one key 3 s apart and starts anew after more than 5 s', () => {
    let stacks = recordInto(EMPTY, notes(0), 'notes:a', 0);
    stacks = recordInto(stacks, notes(1), 'notes:a', 3000);
    stacks = recordInto(stacks, notes(2), 'notes:a', 6000);
    expect(stacks.undo).toHaveLength(1);
    expect(stacks.undo[0].changes[0].before?.notes).toBe('0');
    expect(stacks.undo[0].changes[0].after?.notes).toBe('3');
    stacks = recordInto(stacks, notes(3), 'notes:a', 11001);
    expect(stacks.undo).toHaveLength(2);
  });

  it('never merges an empty key, nor while something can be redone', () => {
    let stacks = recordInto(EMPTY, notes(0), '', 0);
    stacks = recordInto(stacks, notes(1), '', 10);
    expect(stacks.undo).toHaveLength(2);
    const withRedo: HistoryStacks = {
      undo: [{ changes: notes(0), mergeKey: 'notes:a', recordedAt: 0 }],
      redo: [{ changes: notes(5), mergeKey: '', recordedAt: 0 }],
    };
    const next = recordInto(withRedo, notes(1), 'notes:a', 100);
    expect(next.undo).toHaveLength(2);
    expect(next.redo).toEqual([]);
  });

  it('keeps the newest 50 steps', () => {
    let stacks = EMPTY;
    for (let i = 0; i < 51; i += 1) stacks = recordInto(stacks, notes(i), '', i);
    expect(stacks.undo).toHaveLength(50);
    expect(stacks.undo[0].changes[0].before?.notes).toBe('1');
  });

  it('records nothing for an empty list', () => {
    expect(recordInto(EMPTY, [], 'k', 0)).toBe(EMPTY);
  });
});

describe('rebaseStacks', () => {
  it('moves snapshots that match the written before-hash on to the new version', () => {
    const edited = task('a', { contentHash: 'h1', notes: 'edit' });
    const notified = task('a', { contentHash: 'h2', notes: 'edit', lastNotifiedAt: 'now' });
    const stacks: HistoryStacks = {
      undo: [
        {
          changes: [change('a', task('a', { contentHash: 'h0' }), edited)],
          mergeKey: '',
          recordedAt: 0,
        },
      ],
      redo: [
        {
          changes: [change('a', edited, task('a', { contentHash: 'h3' }))],
          mergeKey: '',
          recordedAt: 0,
        },
      ],
    };
    const next = rebaseStacks(stacks, [change('a', edited, notified)]);
    expect(next.undo[0].changes[0].after).toBe(notified);
    expect(next.redo[0].changes[0].before).toBe(notified);
    expect(next.undo[0].changes[0].before?.contentHash).toBe('h0');
  });

  it('changes nothing without a before hash or an after', () => {
    const stacks: HistoryStacks = {
      undo: [
        {
          changes: [change('a', null, task('a', { contentHash: 'h1' }))],
          mergeKey: '',
          recordedAt: 0,
        },
      ],
      redo: [],
    };
    expect(rebaseStacks(stacks, [change('a', task('a'), task('a'))])).toBe(stacks);
    expect(rebaseStacks(stacks, [change('a', task('a', { contentHash: 'h1' }), null)])).toBe(
      stacks,
    );
  });
});

describe('applyChangesInMemory', () => {
  it('undo of a creation removes the task; redo puts it back at the end', () => {
    const created = task('new');
    const list = [task('a'), task('b')];
    const changes = [change('new', null, created)];
    const undone = applyChangesInMemory([...list, created], changes, 'undo');
    expect(undone.map((t) => t.id)).toEqual(['a', 'b']);
    const redone = applyChangesInMemory(undone, changes, 'redo');
    expect(redone.map((t) => t.id)).toEqual(['a', 'b', 'new']);
    expect(redone[2]).not.toBe(created);
  });

  it('replaces an edited task in place', () => {
    const list = [task('a'), task('b', { notes: 'new' }), task('c')];
    const out = applyChangesInMemory(list, [change('b', task('b'), list[1])], 'undo');
    expect(out.map((t) => [t.id, t.notes])).toEqual([
      ['a', ''],
      ['b', ''],
      ['c', ''],
    ]);
  });
});
